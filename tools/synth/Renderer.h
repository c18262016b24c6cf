#pragma once
// Turns a sound description into samples.
#include <vector>

#include "tools/synth/SoundScript.h"

namespace synth {

constexpr int kSampleRate = 44100;

struct Rendered {
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    double Seconds() const { return double(samples.size()) / channels / kSampleRate; }
};

/// Renders every note. Music is rendered around its loop: whatever rings past the end (release
/// tails, echoes, filter memory) comes back in at the start, so the last sample runs on into the first.
Rendered Render(const SoundScript& script);

}  // namespace synth
