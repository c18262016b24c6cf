#include "engine/audio/LowPass.h"

#include <algorithm>
#include <cmath>

namespace rv {
namespace {
// Q of a Butterworth response: flat pass band, no resonant bump at the cutoff.
constexpr double kButterworthQ = 0.7071067811865476;
// Lowest cutoff taken: below this the music would be all but silent.
constexpr float kMinCutoffHz = 10.0f;

void MakeCoefficients(LowPassState& s, float cutoffHz, int sampleRate) {
    const float nyquistGuard = 0.45f * float(sampleRate);
    const double fc = std::clamp(cutoffHz, kMinCutoffHz, nyquistGuard);
    const double w0 = 2.0 * 3.14159265358979323846 * fc / double(sampleRate);
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * kButterworthQ);
    const double a0 = 1.0 + alpha;
    s.b0 = (1.0 - cosw) * 0.5 / a0;
    s.b1 = (1.0 - cosw) / a0;
    s.b2 = s.b0;
    s.a1 = -2.0 * cosw / a0;
    s.a2 = (1.0 - alpha) / a0;
    s.cutoffHz = cutoffHz;
    s.sampleRate = sampleRate;
}
}  // namespace

void ApplyLowPass(LowPassState& s, float cutoffHz, int sampleRate, int16_t* samples, int frames, int channels) {
    if (!samples || frames <= 0 || sampleRate <= 0 || channels <= 0) return;
    channels = std::min(channels, LowPassState::kMaxChannels);
    if (s.cutoffHz != cutoffHz || s.sampleRate != sampleRate) MakeCoefficients(s, cutoffHz, sampleRate);
    // Direct form I: the history holds inputs and outputs, which keeps a cutoff change mid-stream smooth.
    for (int c = 0; c < channels; ++c) {
        double x1 = s.x1[c], x2 = s.x2[c], y1 = s.y1[c], y2 = s.y2[c];
        int16_t* p = samples + c;
        for (int i = 0; i < frames; ++i, p += channels) {
            const double x = *p;
            const double y = s.b0 * x + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            *p = int16_t(std::lround(std::clamp(y, -32768.0, 32767.0)));
        }
        // Denormals would slow the audio thread to a crawl after a long silence.
        if (std::abs(y1) < 1e-12) y1 = 0;
        if (std::abs(y2) < 1e-12) y2 = 0;
        s.x1[c] = x1;
        s.x2[c] = x2;
        s.y1[c] = y1;
        s.y2[c] = y2;
    }
}

}  // namespace rv
