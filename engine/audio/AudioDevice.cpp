#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace rv {
namespace {
// CD rate, 16-bit stereo; 1024 frames per mix is about 23 ms of latency, short enough for taps.
constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 16;

struct DeviceState {
    bool headless = false;
    bool open = false;
    bool failed = false;
    bool silent = false;
    std::string driver;
    int rate = 0;
    int channels = 0;
    std::vector<bool> taken;  // per mixer channel
    int inUse = 0;
    int generation = 0;
};

DeviceState& State() {
    static DeviceState s;
    return s;
}

// Whether this machine can have a sound output at all, found without starting a driver: a sound
// server's socket or a playback device node. Trying a real driver where there is none, and then
// shutting it down again, costs about 100 ms before the first frame (measured under Xvfb in a
// container). A driver named in SDL_AUDIODRIVER is always tried.
bool MaySoundCardExist() {
#if defined(__linux__) && !defined(__ANDROID__)
    if (const char* forced = std::getenv("SDL_AUDIODRIVER"); forced && *forced) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const fs::path dir(run);
        if (fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec)) return true;
    }
    if (fs::exists("/run/pulse/native", ec) || fs::exists("/dev/dsp", ec)) return true;
    for (const auto& e : fs::directory_iterator("/dev/snd", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("pcm", 0) == 0 && !name.empty() && name.back() == 'p') return true;  // a playback device
    }
    return false;
#else
    return true;
#endif
}

bool TryOpen(const char* driverHint) {
    if (driverHint) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driverHint, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        RV_LOG_WARN("AUDIO", "no audio driver%s%s: %s", driverHint ? " " : "", driverHint ? driverHint : "",
                    SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        RV_LOG_WARN("AUDIO", "cannot open the %s audio device: %s",
                    SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

void AudioDevice::SetHeadless(bool headless) { State().headless = headless; }
bool AudioDevice::Headless() { return State().headless; }

bool AudioDevice::Open() {
    DeviceState& s = State();
    if (s.open) return true;
    if (s.failed) return false;
    // Without a sound card the real driver fails to open: start again on the dummy driver, which
    // consumes the mix in real time and plays it nowhere.
    const bool card = !s.headless && MaySoundCardExist();
    if (!s.headless && !card) RV_LOG_INFO("AUDIO", "no sound card or sound server found");
    bool ok = card && TryOpen(nullptr);
    if (!ok) ok = TryOpen("dummy");
    if (!ok) {
        s.failed = true;
        RV_LOG_ERROR("AUDIO", "no audio output at all; the game runs without sound");
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
        RV_LOG_WARN("AUDIO", "no OGG decoder (%s); WAV clips still play", Mix_GetError());
    Uint16 format = 0;
    Mix_QuerySpec(&s.rate, &format, &s.channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    s.driver = driver ? driver : "";
    s.silent = s.driver == "dummy" || s.driver == "disk";
    s.open = true;
    s.taken.assign(size_t(Mix_AllocateChannels(kFirstChannels)), false);
    s.inUse = 0;
    RV_LOG_INFO("AUDIO", "output on %s, %d Hz, %d channels", s.driver.c_str(), s.rate, s.channels);
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    AudioClip::ClearCache();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const bool headless = s.headless;
    const int generation = s.generation;
    s = DeviceState{};
    s.headless = headless;
    s.generation = generation + 1;
}

bool AudioDevice::IsOpen() { return State().open; }
const std::string& AudioDevice::DriverName() { return State().driver; }
bool AudioDevice::IsSilent() { return State().silent; }
int AudioDevice::SampleRate() { return State().rate; }
int AudioDevice::OutputChannels() { return State().channels; }
int AudioDevice::ChannelsInUse() { return State().inUse; }
int AudioDevice::Generation() { return State().generation; }

int AudioDevice::AcquireChannel() {
    if (!Open()) return -1;
    DeviceState& s = State();
    for (size_t i = 0; i < s.taken.size(); ++i) {
        if (!s.taken[i]) {
            s.taken[i] = true;
            ++s.inUse;
            return int(i);
        }
    }
    const int old = int(s.taken.size());
    const int now = Mix_AllocateChannels(old * 2);
    if (now <= old) {
        RV_LOG_WARN("AUDIO", "cannot grow the mixer past %d channels", old);
        return -1;
    }
    s.taken.resize(size_t(now), false);
    s.taken[size_t(old)] = true;
    ++s.inUse;
    return old;
}

void AudioDevice::ReleaseChannel(int channel) {
    DeviceState& s = State();
    if (!s.open || channel < 0 || channel >= int(s.taken.size()) || !s.taken[size_t(channel)]) return;
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    s.taken[size_t(channel)] = false;
    --s.inUse;
}

}  // namespace rv
