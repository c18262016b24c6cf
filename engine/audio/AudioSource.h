#pragma once
// A sound player on an object: one clip at a time, with volume, stereo pan, looping and mute.
//
// Play takes effect at the end of the frame (AudioSystem, after the tweens), so settings made later in
// the same frame (a loop flag set just after Play) still count for that start. Playback time is kept
// by the source itself from real frame time, not read back from the mixer: a headless run with its
// simulated clock sees a clip end after exactly its length, whatever the output consumes. A low-pass
// filter on the same object (AudioLowPassFilter) filters this source.
#include <memory>

#include "engine/core/Component.h"

namespace rv {

class AudioClip;

class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource();
    /// A copy takes the settings, not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Another clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// 0 (silent) to 1 (as recorded); applies at once.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// -1 (left) to 1 (right), 0 centred; applies at once.
    float panStereo() const { return pan_; }
    void SetPanStereo(float pan);
    /// Whether Play repeats the clip until Stop. A change while playing counts from the next Play.
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// Muted sources go on playing silently.
    bool mute() const { return mute_; }
    void SetMute(bool mute);

    /// Starts the clip from its beginning (restarts it when playing). Without a clip nothing plays.
    void Play();
    void Stop();
    /// True from Play until Stop, or until a clip that does not loop has played its length.
    bool isPlaying() const { return state_ != State::Stopped; }
    /// Seconds into the clip (within the current pass when looping).
    float time() const;

    /// The mixer channel this source owns, -1 before its first start (tests, diagnostics).
    int mixerChannel() const;

    void OnDisable() override;

    /// Starts what was asked to play this frame and advances every playing source by `realSeconds`
    /// (AudioSystem calls it once a frame).
    static void UpdateAll(float realSeconds);
    /// Sources alive now.
    static size_t LiveCount();

private:
    enum class State { Stopped, Starting, Playing };
    void StartNow();
    void Advance(float seconds);
    void ApplyVolume() const;
    void ApplyPan() const;
    bool HasChannel() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pan_ = 0;
    bool loop_ = false;
    bool mute_ = false;
    State state_ = State::Stopped;
    bool playingLoop_ = false;  // the loop flag the running start was made with
    double time_ = 0;           // seconds since the start
    int channel_ = -1;
    int channelGeneration_ = -1;
};

}  // namespace rv
