#pragma once
// Writes small 16-bit WAV files for the audio tests: a sine of a given pitch and length.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace rv::test {

inline void WriteToneWav(const std::string& file, float hz, float seconds, int rate = 44100) {
    const int frames = int(seconds * float(rate));
    std::vector<int16_t> pcm(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        pcm[size_t(i)] = int16_t(std::lround(12000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    const uint32_t bytes = uint32_t(frames) * 2;
    o.write("RIFF", 4);
    u32(o, 36 + bytes);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, 1);  // mono
    u32(o, uint32_t(rate));
    u32(o, uint32_t(rate) * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, bytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
}

}  // namespace rv::test
