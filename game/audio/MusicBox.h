#pragma once
// The background music and the sound effects of every scene. One MusicBox lives for the whole
// process: the first one made keeps itself across scene loads; a copy that a later scene brings
// removes itself at once. Everything is reached through static functions, so any controller plays a
// sound without a reference.
//
// The scene places it (AddToScene does it the standard way): a root object with this component,
// `musicAudioGO` (a child with the music's AudioSource and AudioLowPassFilter, cutoff 22000 Hz) and
// `soundAudioGO` (a child whose AudioSources, in order, are the pool of effect players).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace rv {
class AudioSource;
class AudioLowPassFilter;
}  // namespace rv

namespace rovanta {

class MusicBox : public rv::ComponentT<MusicBox> {
public:
    /// Seconds of the fade out of the old music and the fade in of the new one.
    static constexpr float kMusicFadeSeconds = 0.5f;
    /// Seconds of the fade to silence before muting, and of the fade back to full volume.
    static constexpr float kMuteFadeSeconds = 0.5f;
    static constexpr float kUnmuteFadeSeconds = 1.0f;
    /// Music cutoffs: muffled after a crash, and open (nothing audible is cut).
    static constexpr float kMuffledCutoffHz = 1000.0f;
    static constexpr float kClearCutoffHz = 22000.0f;
    /// Effect players a scene carries: a coin, a jump, a point and a perk can sound together.
    static constexpr int kDefaultPoolSize = 4;

    // Scene-set references.
    rv::Handle<rv::GameObject> musicAudioGO;
    rv::Handle<rv::GameObject> soundAudioGO;

    // Process-wide state (empty until the first MusicBox wakes).
    static rv::Handle<MusicBox> instance;
    static rv::Handle<rv::AudioSource> musicAudioSource;
    /// The effect pool, in the order the sources sit on soundAudioGO.
    static std::vector<rv::Handle<rv::AudioSource>> allSoundAudioSources;
    static rv::Handle<rv::AudioLowPassFilter> musicLowPassFilter;
    /// The music last asked for.
    static std::optional<std::string> currentMusic;

    /// Builds the MusicBox object of a scene: "MusicBox" at the root with "Music" (silent until the
    /// first music fades in, filter open) and "Sounds" (`poolSize` sources) under it.
    static MusicBox& AddToScene(rv::World& world, int poolSize = kDefaultPoolSize);

    void Awake() override;
    void RemapReferences(const rv::CloneMap& map) override;

    /// Plays "Sounds/SFX/" + soundName on the first idle pool source (the first source when all are
    /// busy), at stereoPan -1..1 and volume 0..1.
    static void PlaySound(const std::string& soundName, float stereoPan, float volume);
    /// Fades the music out and "Sounds/Music/" + musicName in; the track already asked for goes on.
    static void PlayMusic(const std::string& musicName, bool loop);
    /// Mutes (fading out) or unmutes (fading in) music and effects, and stores the choice.
    static void MuteSound(bool isMute);
    /// The stored choice: true when "IsMutedSoundKey" holds 1.
    static bool isMuted();
    /// Muffles the music (1000 Hz cutoff) when lowPass, clears it (22000 Hz) when not. `pitch` is unused.
    static void DoLowPassEffect(bool pitch, bool lowPass);

    /// No instance, no sources, no music asked for, no fades (tests).
    static void ResetForTests();

private:
    static void FadeForMute(rv::AudioSource& source, bool isMute, bool paused);
};

}  // namespace rovanta
