#pragma once
// Frame times of a run in a fixed amount of memory, however long the run: a histogram with one bin a
// microsecond up to kExactUs, and bins 1/256 of their value wide above that (a frame over 32 ms is
// a hitch, and its size to within 0.4 % is all the figures need). The shortest and longest frames are
// kept exactly.
//
//   FrameTimeRecord r;
//   r.Add(1234.5f);                  // microseconds
//   r.Percentile(0.99); r.Max(); r.Count();
#include <cstdint>
#include <vector>

namespace rv {

class FrameTimeRecord {
public:
    /// Below this many microseconds a bin is one microsecond wide.
    static constexpr int kExactUs = 32768;

    FrameTimeRecord();
    /// One frame of `us` microseconds (negative counts as 0).
    void Add(float us);
    /// Frames added.
    uint64_t Count() const { return count_; }
    /// The frame time that a share `p` (0..1) of the frames do not exceed, in microseconds: the
    /// middle of its bin (within half a microsecond below kExactUs), never outside the shortest and
    /// longest frames. 0 without frames.
    double Percentile(double p) const;
    /// The longest frame, exactly. 0 without frames.
    double Max() const { return max_; }

private:
    static int BinOf(float us);
    static double MiddleOf(int bin);
    std::vector<uint32_t> bins_;
    uint64_t count_ = 0;
    float min_ = 0, max_ = 0;
};

}  // namespace rv
