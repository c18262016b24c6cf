#pragma once
// A low-pass filter on the audio source of the same object: sounds above the cutoff are muffled.
// The cutoff can change while the source plays; the next mix (about 23 ms later) uses it.
#include <atomic>
#include <memory>

#include "engine/core/Component.h"

namespace rv {

class AudioLowPassFilter : public ComponentT<AudioLowPassFilter> {
public:
    /// 22000 Hz lets everything audible through.
    static constexpr float kOpenCutoffHz = 22000.0f;

    AudioLowPassFilter();
    AudioLowPassFilter(const AudioLowPassFilter& other);
    ~AudioLowPassFilter() override;

    /// Hz; 10 Hz up to 22000 Hz is meaningful.
    float cutoffFrequency() const;
    void SetCutoffFrequency(float hz);

    void OnEnable() override;
    void OnDisable() override;

    /// Puts the filter on a mixer channel whose effects were just cleared (the source calls it each
    /// time it starts; the mixer drops effects when a channel stops).
    void AttachToChannel(int channel);

    /// What the main thread shares with the mixer's audio thread.
    struct Params {
        std::atomic<float> cutoffHz{kOpenCutoffHz};
        std::atomic<bool> active{true};
    };

private:
    std::shared_ptr<Params> params_;
};

}  // namespace rv
