#pragma once
// A sound loaded from the asset folder and decoded for the mixer. Clips are named by their path
// relative to the asset root without an extension ("Sounds/SFX/gatherCoin"): an .ogg or a .wav file
// of that name is loaded, once, and kept in a cache for the process.
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace rv {

class AudioClip {
public:
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    /// The clip at `path` (no extension; an exact "x.ogg" / "x.wav" is taken too), decoded on the first
    /// call and cached. Null when no such file exists, it cannot be decoded, the path would leave the
    /// asset folder or there is no audio output: one log line per path, then silence.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    /// As Load, for a long sound (music): kept as its file and read a little at a time while it
    /// plays (MusicStream), never decoded whole. Cached apart from Load's clips.
    static std::shared_ptr<AudioClip> LoadStreamed(const std::string& path);
    /// Forgets every cached clip and miss (clips still held by sources stay alive).
    static void ClearCache();
    /// Paths in the cache, misses included.
    static size_t CacheSize();

    /// The path it was loaded by.
    const std::string& name() const { return name_; }
    /// Seconds of sound.
    float length() const { return length_; }
    /// Sample frames at the output rate.
    long frames() const { return frames_; }
    /// The decoded sound (engine use); for a streamed clip, a short silence that loops while the
    /// stream writes the sound over it.
    Mix_Chunk* chunk() const { return chunk_; }
    /// True for a clip from LoadStreamed.
    bool streamed() const { return !file_.empty(); }
    /// The file a streamed clip is read from (full path); empty for a decoded clip.
    const std::string& file() const { return file_; }

private:
    AudioClip(std::string name, Mix_Chunk* chunk, long frames, float length, std::string file = {})
        : name_(std::move(name)), file_(std::move(file)), chunk_(chunk), frames_(frames), length_(length) {}

    std::string name_;
    std::string file_;
    Mix_Chunk* chunk_ = nullptr;
    long frames_ = 0;
    float length_ = 0;
};

}  // namespace rv
