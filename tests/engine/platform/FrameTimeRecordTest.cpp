// The frame-time record: percentiles as a sorted list of every frame gives them, in memory that does
// not grow with the length of the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/FrameTimeRecord.h"

namespace rv {
namespace {

// The nearest-rank percentile of the full list, as the record promises to match.
double SortedPercentile(std::vector<float> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1) + 0.5)];
}

TEST(FrameTimeRecord, MatchesTheSortedListToTheMicrosecond) {
    struct Case {
        const char* name;
        std::vector<float> frames;
    };
    std::vector<float> steady, hitches, ramp;
    for (int i = 0; i < 10000; ++i) steady.push_back(1000.0f + float(i % 97) * 3.3f);
    for (int i = 0; i < 1000; ++i) hitches.push_back(i % 50 == 0 ? 45000.0f + float(i) * 17 : 16000.0f + float(i));
    for (int i = 0; i < 777; ++i) ramp.push_back(float(777 - i) * 101.7f);
    const Case cases[] = {{"steady", steady}, {"hitches", hitches}, {"ramp", ramp}, {"one", {8.25f}}};
    for (const Case& c : cases) {
        FrameTimeRecord r;
        for (float us : c.frames) r.Add(us);
        EXPECT_EQ(r.Count(), c.frames.size()) << c.name;
        EXPECT_EQ(r.Max(), *std::max_element(c.frames.begin(), c.frames.end())) << c.name;
        for (double p : {0.0, 0.5, 0.99, 1.0}) {
            const double want = SortedPercentile(c.frames, p);
            // One microsecond a bin below 32 ms; 1/256 of the value above.
            const double tolerance = want < FrameTimeRecord::kExactUs ? 0.5 : want / 256;
            EXPECT_NEAR(r.Percentile(p), want, tolerance) << c.name << " p" << p;
            EXPECT_LE(r.Percentile(p), r.Max()) << c.name;
        }
    }
}

TEST(FrameTimeRecord, EmptyOddAndHugeFramesStayInRange) {
    FrameTimeRecord r;
    EXPECT_EQ(r.Percentile(0.5), 0);
    EXPECT_EQ(r.Max(), 0);
    r.Add(-5);     // a clock that stepped back
    r.Add(1e12f);  // a suspend of eleven days
    r.Add(float(FrameTimeRecord::kExactUs));
    EXPECT_EQ(r.Count(), 3u);
    EXPECT_EQ(r.Percentile(0), 0);
    EXPECT_EQ(r.Max(), 1e12f);
    EXPECT_NEAR(r.Percentile(0.5), FrameTimeRecord::kExactUs, FrameTimeRecord::kExactUs / 256.0);
    EXPECT_LE(r.Percentile(1), r.Max());
}

}  // namespace
}  // namespace rv
