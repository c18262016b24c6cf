#pragma once
// A second-order low-pass filter (a Butterworth biquad) over interleaved 16-bit samples. It is a plain
// function with its history in a small struct, so the mixer's audio thread and tests call the same code.
#include <cstdint>

namespace rv {

/// The filter's memory between calls: coefficients for the last cutoff and two samples of history
/// per audio channel. Zero-initialised is a fresh filter.
struct LowPassState {
    static constexpr int kMaxChannels = 8;
    float cutoffHz = 0;  // cutoff the coefficients were made for (0: none yet)
    int sampleRate = 0;  // samples per second the coefficients were made for
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1[kMaxChannels] = {}, x2[kMaxChannels] = {}, y1[kMaxChannels] = {}, y2[kMaxChannels] = {};
};

/// Filters `frames` frames of `channels` interleaved samples in place. `cutoffHz` may change between
/// calls (the coefficients follow; the history is kept, so a sweep does not click). Cutoffs at or
/// above 0.45 of the sample rate are held there: the filter is then all but transparent.
void ApplyLowPass(LowPassState& state, float cutoffHz, int sampleRate, int16_t* samples, int frames, int channels);

}  // namespace rv
