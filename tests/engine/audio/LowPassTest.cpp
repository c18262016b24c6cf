#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/LowPass.h"

namespace rv {
namespace {

constexpr int kRate = 44100;

// One second of a stereo sine at `hz`, amplitude 10000 (about a third of full scale).
std::vector<int16_t> Tone(float hz, int frames = kRate) {
    std::vector<int16_t> v(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const auto s = int16_t(std::lround(10000.0 * std::sin(2.0 * M_PI * hz * i / kRate)));
        v[size_t(i) * 2] = s;
        v[size_t(i) * 2 + 1] = s;
    }
    return v;
}

// Root mean square of one channel over the frames [from, to).
double Rms(const std::vector<int16_t>& v, int from, int to, int channel = 0) {
    double sum = 0;
    for (int i = from; i < to; ++i) sum += double(v[size_t(i) * 2 + channel]) * v[size_t(i) * 2 + channel];
    return std::sqrt(sum / (to - from));
}

// The level a tone keeps after the filter, measured once the filter has settled.
double Gain(float toneHz, float cutoffHz) {
    std::vector<int16_t> in = Tone(toneHz), out = in;
    LowPassState state;
    // The mixer hands the filter blocks of 1024 frames; do the same.
    for (int at = 0; at < kRate; at += 1024)
        ApplyLowPass(state, cutoffHz, kRate, out.data() + size_t(at) * 2, std::min(1024, kRate - at), 2);
    return Rms(out, kRate / 2, kRate) / Rms(in, kRate / 2, kRate);
}

TEST(LowPassTest, MuffledMusicLosesItsHighsAndKeepsItsLows) {
    struct Case {
        float toneHz, cutoffHz, minGain, maxGain;
    };
    const Case cases[] = {
        {200, 1000, 0.95, 1.02},    // a bass line passes a crash's muffling
        {5000, 1000, 0.0, 0.06},    // a bright lead is cut by more than 24 dB
        {5000, 22000, 0.95, 1.02},  // with the filter open everything passes
        {200, 22000, 0.98, 1.02},
    };
    for (const Case& c : cases) {
        const double g = Gain(c.toneHz, c.cutoffHz);
        EXPECT_GE(g, c.minGain) << c.toneHz << " Hz through " << c.cutoffHz << " Hz";
        EXPECT_LE(g, c.maxGain) << c.toneHz << " Hz through " << c.cutoffHz << " Hz";
    }
    EXPECT_LT(Gain(5000, 1000), 0.1 * Gain(200, 1000));
}

TEST(LowPassTest, CutoffChangedMidStreamTakesHoldWithoutAJump) {
    std::vector<int16_t> v = Tone(5000);
    LowPassState state;
    ApplyLowPass(state, 22000, kRate, v.data(), kRate / 2, 2);
    ApplyLowPass(state, 1000, kRate, v.data() + kRate, kRate / 2, 2);
    EXPECT_GT(Rms(v, kRate / 4, kRate / 2), 6500);  // open: the tone at full level (10000 / sqrt 2)
    EXPECT_LT(Rms(v, 3 * kRate / 4, kRate), 450);   // muffled after the change
    // The output never leaves the input's range: no burst at the switch.
    for (int16_t s : v) EXPECT_LE(std::abs(int(s)), 12000);
}

TEST(LowPassTest, ChannelsAreFilteredApart) {
    // Left a high tone, right a low one: each side keeps its own history.
    std::vector<int16_t> hi = Tone(5000), lo = Tone(200), v(hi.size());
    for (size_t i = 0; i < v.size(); i += 2) {
        v[i] = hi[i];
        v[i + 1] = lo[i + 1];
    }
    LowPassState state;
    ApplyLowPass(state, 1000, kRate, v.data(), kRate, 2);
    EXPECT_LT(Rms(v, kRate / 2, kRate, 0), 450);
    EXPECT_GT(Rms(v, kRate / 2, kRate, 1), 6500);
}

}  // namespace
}  // namespace rv
