#pragma once
// The synthesizer: turns a sound description into samples.
#include <string>
#include <vector>

#include "tools/synth/SoundScript.h"

namespace synth {

constexpr int kSampleRate = 44100;

struct Synthesized {
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    double gain = 1;             // the scale normalising applied
    double Seconds() const { return double(samples.size()) / channels / kSampleRate; }
};

/// Synthesizes every note. Music is synthesized around its loop: whatever rings past the end (release
/// tails, echoes, filter memory) comes back in at the start, so the last sample runs on into the first.
/// With `solo` set, only that instrument is heard, at the level it has in the whole mix (for
/// balancing a tune by ear or by meter).
Synthesized Synthesize(const SoundScript& script, const std::string& solo = {});

}  // namespace synth
