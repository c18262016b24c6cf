#include "engine/platform/FrameTimeRecord.h"

#include <algorithm>
#include <cmath>

namespace rv {
namespace {
constexpr int kSubBins = 256;     // bins per doubling above kExactUs
constexpr int kFirstOctave = 15;  // 2^15 = kExactUs
constexpr int kOctaves = 13;      // up to 2^28 us (about 4.5 minutes); longer frames share the last bin
static_assert(1 << kFirstOctave == FrameTimeRecord::kExactUs);
}  // namespace

FrameTimeRecord::FrameTimeRecord() : bins_(size_t(kExactUs + kOctaves * kSubBins), 0) {}

int FrameTimeRecord::BinOf(float us) {
    if (!(us > 0)) return 0;  // negative and NaN alike
    if (us < float(kExactUs)) return int(us);
    int e = 0;
    const float f = std::frexp(us, &e);  // us = f * 2^e, f in [0.5, 1)
    const int octave = e - 1 - kFirstOctave;
    if (octave >= kOctaves) return kExactUs + kOctaves * kSubBins - 1;
    const int sub = std::min(kSubBins - 1, int((f * 2 - 1) * float(kSubBins)));
    return kExactUs + octave * kSubBins + sub;
}

double FrameTimeRecord::MiddleOf(int bin) {
    if (bin < kExactUs) return double(bin) + 0.5;
    const int octave = (bin - kExactUs) / kSubBins, sub = (bin - kExactUs) % kSubBins;
    return std::ldexp(1.0 + (double(sub) + 0.5) / kSubBins, kFirstOctave + octave);
}

void FrameTimeRecord::Add(float us) {
    if (!(us > 0)) us = 0;
    ++bins_[size_t(BinOf(us))];
    min_ = count_ == 0 ? us : std::min(min_, us);
    max_ = std::max(max_, us);
    ++count_;
}

double FrameTimeRecord::Percentile(double p) const {
    if (count_ == 0) return 0;
    // The frame of rank p·(n − 1), rounded, in the sorted order of all frames.
    const uint64_t rank = uint64_t(std::clamp(p, 0.0, 1.0) * double(count_ - 1) + 0.5);
    if (rank == 0) return min_;
    if (rank + 1 >= count_) return max_;
    uint64_t seen = 0;
    for (size_t b = 0; b < bins_.size(); ++b) {
        seen += bins_[b];
        if (seen > rank) return std::clamp(MiddleOf(int(b)), double(min_), double(max_));
    }
    return max_;
}

}  // namespace rv
