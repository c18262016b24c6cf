/*
 * Writes a 44-byte WAV header followed by the samples as 16-bit integers, copying each value as it
 * lies in memory.
 */
#include "tools/synth/WavFile.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace synth {

bool WriteWav(const std::string& path, const Synthesized& s) {
    std::ofstream o(path, std::ios::binary);
    if (!o) {
        std::fprintf(stderr, "synth: cannot write %s\n", path.c_str());
        return false;
    }
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(s.samples.size() * 2);
    o.write("RIFF", 4);
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    u32(36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(uint16_t(s.channels));
    u32(kSampleRate);
    u32(uint32_t(kSampleRate * s.channels * 2));
    u16(uint16_t(s.channels * 2));
    u16(16);
    o.write("data", 4);
    u32(bytes);
    std::vector<int16_t> pcm(s.samples.size());
    // Clamping first keeps the product within int16_t: 1.0 becomes 32767 and -1.0 becomes -32767.
    for (size_t i = 0; i < s.samples.size(); ++i)
        pcm[i] = int16_t(std::lround(std::fmax(-1.0, std::fmin(1.0, double(s.samples[i]))) * 32767.0));
    o.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
    return bool(o);
}

}  // namespace synth
