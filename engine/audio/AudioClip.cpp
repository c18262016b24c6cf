#include "engine/audio/AudioClip.h"

#include <SDL_mixer.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MusicStream.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace rv {
namespace {
// Keyed by asset root and path, so tests that move the root never get another root's clip. A miss
// is kept as null: the log line is written once per path, not every time a sound is asked for.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// The file for `path`: as named when it has a sound extension, else .ogg first, then .wav.
bool FindFile(const std::string& path, std::string& file) {
    if ((EndsWith(path, ".ogg") || EndsWith(path, ".wav")) && paths::ResolveAsset(path, file, true)) return true;
    return paths::ResolveAsset(path + ".ogg", file, true) || paths::ResolveAsset(path + ".wav", file, true);
}
}  // namespace

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    if (!AudioDevice::Open()) return nullptr;  // the device has said why, once
    std::string key = paths::AssetRoot();
    key.push_back('\0');
    key += path;
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::shared_ptr<AudioClip> clip;
    std::string file;
    if (!FindFile(path, file)) {
        RV_LOG_WARN("AUDIO", "no clip \"%s\" (no .ogg or .wav of that name in the asset folder); it plays as silence",
                    path.c_str());
    } else if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str())) {
        // The chunk is already in the output format: bytes per frame = 2 bytes x output channels.
        const int channels = AudioDevice::OutputChannels() > 0 ? AudioDevice::OutputChannels() : 2;
        const long frames = long(chunk->alen) / (2L * channels);
        const float length = AudioDevice::SampleRate() > 0 ? float(frames) / float(AudioDevice::SampleRate()) : 0;
        clip.reset(new AudioClip(path, chunk, frames, length));
    } else {
        RV_LOG_WARN("AUDIO", "cannot decode clip \"%s\": %s", path.c_str(), Mix_GetError());
    }
    cache.emplace(std::move(key), clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadStreamed(const std::string& path) {
    if (!AudioDevice::Open()) return nullptr;
    std::string key = paths::AssetRoot();
    key.push_back('\0');
    key += path;
    key += std::string("\0stream", 7);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::shared_ptr<AudioClip> clip;
    std::string file;
    if (!FindFile(path, file)) {
        RV_LOG_WARN("AUDIO", "no clip \"%s\" (no .ogg or .wav of that name in the asset folder); it plays as silence",
                    path.c_str());
    } else if (auto stream = MusicStream::Open(file, AudioDevice::SampleRate(), AudioDevice::OutputChannels())) {
        // The silence the channel loops while the stream writes over it: a mix's worth of frames.
        static std::vector<uint8_t> silence(size_t(4096) * 2 * 2, 0);
        if (Mix_Chunk* chunk = Mix_QuickLoad_RAW(silence.data(), Uint32(silence.size()))) {
            const double seconds = stream->Seconds();
            clip.reset(new AudioClip(path, chunk, long(seconds * AudioDevice::SampleRate()), float(seconds), file));
        }
    }
    cache.emplace(std::move(key), clip);
    return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

size_t AudioClip::CacheSize() { return Cache().size(); }

}  // namespace rv
