#include "tools/synth/Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Band-limited step correction: takes the harsh edge off square and saw waves, so high notes stay
// clean instead of buzzing with aliases.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave w, double phase, double dt, double duty) {
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square: {
            double v = phase < duty ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
            return v;
        }
        case Wave::Noise: return 0;  // made by the caller
    }
    return 0;
}

// Level of the envelope `t` seconds after the note began; the key is held for `gate` seconds.
double Envelope(const Instrument& in, double t, double gate) {
    const double a = std::max(in.attack, 0.001), d = std::max(in.decay, 0.0), r = std::max(in.release, 0.003);
    auto held = [&](double x) {
        if (x < a) return x / a;
        if (x < a + d) return 1.0 - (1.0 - in.sustain) * (x - a) / d;
        return in.sustain;
    };
    if (t < gate) return held(t);
    const double x = (t - gate) / r;
    if (x >= 1) return 0;
    // A curved release sounds like a string settling, not a fader being pulled.
    return held(gate) * (1 - x) * (1 - x);
}

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad Make(double hz, bool highpass) {
        Biquad f;
        const double w0 = kTwoPi * std::min(hz, 0.45 * kSampleRate) / kSampleRate;
        const double c = std::cos(w0), alpha = std::sin(w0) / (2 * 0.7071);
        const double a0 = 1 + alpha;
        if (highpass) {
            f.b0 = (1 + c) / 2 / a0;
            f.b1 = -(1 + c) / a0;
        } else {
            f.b0 = (1 - c) / 2 / a0;
            f.b1 = (1 - c) / a0;
        }
        f.b2 = f.b0;
        f.a1 = -2 * c / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Adds one note of `in` into `buf` (mono). Looping buffers wrap what runs past the end to the start.
void RenderNote(const Instrument& in, const Note& n, std::vector<double>& buf, bool wrap, unsigned& noise) {
    const long start = std::lround(n.start * kSampleRate);
    const double total = n.length + std::max(in.release, 0.003);
    const long count = std::lround(total * kSampleRate);
    const double octave = std::pow(2.0, in.octave);
    const double ratio = n.toHz / n.fromHz;
    const double detune = std::pow(2.0, in.detuneCents / 1200.0);
    double phase = 0, phase2 = 0.25, lowpassed = 0;
    const long size = long(buf.size());
    for (long i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        double hz = n.fromHz * octave;
        if (ratio != 1.0 && n.length > 0) hz *= std::pow(ratio, std::min(t / n.length, 1.0));
        if (in.vibratoHz > 0) hz *= std::pow(2.0, in.vibratoSemitones * std::sin(kTwoPi * in.vibratoHz * t) / 12.0);
        if (in.dropSeconds > 0 && t < in.dropSeconds)
            hz *= std::pow(2.0, in.dropSemitones * (1.0 - t / in.dropSeconds) / 12.0);
        const double dt = hz / kSampleRate;
        double v;
        if (in.wave == Wave::Noise) {
            noise = noise * 1664525u + 1013904223u;
            const double white = double(noise >> 8) / double(1u << 23) - 1.0;
            // For noise the pitch is its brightness: a one-pole low-pass at the note's frequency.
            const double k = 1.0 - std::exp(-kTwoPi * std::min(hz, 0.45 * kSampleRate) / kSampleRate);
            lowpassed += k * (white - lowpassed);
            v = lowpassed;
        } else {
            v = Oscillator(in.wave, phase, dt, in.duty);
            if (in.detuneCents != 0) v = 0.5 * (v + Oscillator(in.wave, phase2, dt * detune, in.duty));
            phase += dt;
            phase -= std::floor(phase);
            phase2 += dt * detune;
            phase2 -= std::floor(phase2);
        }
        long at = start + i;
        if (wrap)
            at %= size;
        else if (at >= size)
            break;
        buf[size_t(at)] += v * Envelope(in, t, n.length) * in.volume * n.velocity;
    }
}

// Runs `step` over the buffer in place. Around a loop it goes twice, keeping only the second pass,
// so the filter's memory at the start is what the end of the loop left in it.
template <class Step>
void Process(std::vector<double>& buf, bool wrap, Step step) {
    if (wrap) {
        for (double x : buf) step(x);
    }
    for (double& x : buf) x = step(x);
}

void Echo(const Instrument& in, std::vector<double>& buf, bool wrap) {
    const long d = std::lround(in.echoSeconds * kSampleRate);
    const long size = long(buf.size());
    if (d <= 0 || d >= size || in.echoMix <= 0) return;
    // wet[n] = dry[n - d] + feedback * wet[n - d]; around a loop the delay reads from the end.
    std::vector<double> wet(buf.size(), 0.0);
    const int passes = wrap ? 3 : 1;
    for (int p = 0; p < passes; ++p) {
        for (long n = 0; n < size; ++n) {
            long k = n - d;
            if (k < 0) {
                if (!wrap) continue;
                k += size;
            }
            wet[size_t(n)] = buf[size_t(k)] + in.echoFeedback * wet[size_t(k)];
        }
    }
    for (long n = 0; n < size; ++n) buf[size_t(n)] += in.echoMix * wet[size_t(n)];
}

}  // namespace

Synthesized Synthesize(const SoundScript& s, const std::string& solo) {
    const bool wrap = s.music;
    long frames;
    if (wrap) {
        frames = std::lround(s.LoopSeconds() * kSampleRate);
    } else if (s.length > 0) {
        frames = std::lround(s.length * kSampleRate);
    } else {
        // Until the last release ends, plus room for echoes to die away.
        double end = 0, echo = 0;
        for (const Note& n : s.notes)
            end = std::max(end, n.start + n.length + s.instruments[size_t(n.instrument)].release);
        for (const Instrument& in : s.instruments)
            if (in.echoMix > 0 && in.echoSeconds > 0)
                echo = std::max(echo, in.echoSeconds * std::log(0.001) / std::log(std::max(in.echoFeedback, 0.05)));
        frames = std::lround((end + std::min(echo, 1.5) + 0.01) * kSampleRate);
    }
    const int channels = s.music ? 2 : 1;
    std::vector<double> mix(size_t(frames) * size_t(channels), 0.0);
    unsigned noise = s.seed * 2654435761u + 1u;
    for (size_t i = 0; i < s.instruments.size(); ++i) {
        const Instrument& in = s.instruments[i];
        if (!solo.empty() && in.name != solo) continue;
        std::vector<double> buf(size_t(frames), 0.0);
        bool any = false;
        for (const Note& n : s.notes) {
            if (n.instrument != int(i)) continue;
            RenderNote(in, n, buf, wrap, noise);
            any = true;
        }
        if (!any) continue;
        if (in.highpassHz > 0)
            Process(buf, wrap, [f = Biquad::Make(in.highpassHz, true)](double x) mutable { return f(x); });
        if (in.cutoffHz > 0)
            Process(buf, wrap, [f = Biquad::Make(in.cutoffHz, false)](double x) mutable { return f(x); });
        Echo(in, buf, wrap);
        if (channels == 1) {
            for (long n = 0; n < frames; ++n) mix[size_t(n)] += buf[size_t(n)];
        } else {
            // Equal-power pan: an instrument keeps its loudness wherever it sits.
            const double angle = (std::clamp(in.pan, -1.0, 1.0) + 1) * kTwoPi / 8;
            const double l = std::cos(angle) * std::sqrt(2.0), r = std::sin(angle) * std::sqrt(2.0);
            for (long n = 0; n < frames; ++n) {
                mix[size_t(n) * 2] += l * buf[size_t(n)];
                mix[size_t(n) * 2 + 1] += r * buf[size_t(n)];
            }
        }
    }

    Synthesized out;
    out.channels = channels;
    if (!wrap) {
        // Effects end where they fall silent, with a 5 ms fade so the last sample is zero.
        double loud = 0;
        for (double v : mix) loud = std::max(loud, std::abs(v));
        long last = frames - 1;
        while (last > 0 && std::abs(mix[size_t(last)]) < loud * 1e-3) --last;
        const long fade = kSampleRate / 200;
        frames = std::min(frames, last + fade + 1);
        mix.resize(size_t(frames));
        for (long k = 0; k < fade && k < frames; ++k) mix[size_t(frames - 1 - k)] *= double(k) / fade;
    }
    double loud = 0;
    for (double v : mix) loud = std::max(loud, std::abs(v));
    double gain = loud > 0 ? s.peak / loud : 0;
    // A solo keeps the level the whole mix sets, so it shows its share of the mix.
    if (!solo.empty()) gain = Synthesize(s).gain;
    out.gain = gain;
    out.samples.resize(mix.size());
    for (size_t k = 0; k < mix.size(); ++k) out.samples[k] = float(mix[k] * gain);
    return out;
}

}  // namespace synth
