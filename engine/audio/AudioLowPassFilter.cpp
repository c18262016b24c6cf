#include "engine/audio/AudioLowPassFilter.h"

#include <SDL_mixer.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/LowPass.h"
#include "engine/core/Log.h"

namespace rv {
namespace {
// One registration on one channel: the shared settings and the history, which only the audio thread
// touches. The mixer hands it back to Done when the effect goes (channel stopped, unregistered, closed).
struct Registration {
    std::shared_ptr<AudioLowPassFilter::Params> params;
    LowPassState state;
    int sampleRate = 0;
    int channels = 0;
};

// Runs on the audio thread, on the channel's own samples before they are mixed.
void SDLCALL MixEffect(int, void* stream, int len, void* udata) {
    auto* r = static_cast<Registration*>(udata);
    if (!r->params->active.load(std::memory_order_relaxed)) return;
    const int frames = len / int(sizeof(int16_t) * size_t(r->channels));
    ApplyLowPass(r->state, r->params->cutoffHz.load(std::memory_order_relaxed), r->sampleRate,
                 static_cast<int16_t*>(stream), frames, r->channels);
}

void SDLCALL MixEffectDone(int, void* udata) { delete static_cast<Registration*>(udata); }
}  // namespace

AudioLowPassFilter::AudioLowPassFilter() : params_(std::make_shared<Params>()) {}

AudioLowPassFilter::AudioLowPassFilter(const AudioLowPassFilter& other)
    : ComponentT<AudioLowPassFilter>(other), params_(std::make_shared<Params>()) {
    params_->cutoffHz = other.cutoffFrequency();
}

AudioLowPassFilter::~AudioLowPassFilter() {
    // A registration may outlive the component (it holds the settings itself); silence it.
    params_->active = false;
}

float AudioLowPassFilter::cutoffFrequency() const { return params_->cutoffHz.load(std::memory_order_relaxed); }

void AudioLowPassFilter::SetCutoffFrequency(float hz) { params_->cutoffHz.store(hz, std::memory_order_relaxed); }

void AudioLowPassFilter::OnEnable() { params_->active = true; }

void AudioLowPassFilter::OnDisable() { params_->active = false; }

void AudioLowPassFilter::AttachToChannel(int channel) {
    if (channel < 0 || !AudioDevice::IsOpen()) return;
    auto* r = new Registration{params_, {}, AudioDevice::SampleRate(), AudioDevice::OutputChannels()};
    // Effect calls report success with a non-zero result.
    if (Mix_RegisterEffect(channel, MixEffect, MixEffectDone, r) == 0) {
        RV_LOG_WARN("AUDIO", "cannot put the low-pass filter on channel %d: %s", channel, Mix_GetError());
        delete r;
    }
}

}  // namespace rv
