// Which boxes of a frame are drawn again, from the calls of two frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/FrameDiff.h"

namespace rv {
namespace {

constexpr int W = 1000, H = 800;

DrawRecord Call(uint64_t content, PixelBox bounds, bool sensitive = false) {
    DrawRecord r;
    r.key.kind = 1;
    r.key.content = content;
    r.key.clip = {0, 0, W, H};
    // Where a call draws is part of what it is (its corners), as in the renderer.
    const float where[4] = {float(bounds.x0), float(bounds.y0), float(bounds.x1), float(bounds.y1)};
    std::copy(where, where + 4, r.key.values);
    r.bounds = bounds;
    r.clipSensitive = sensitive;
    return r;
}

long Covered(const std::vector<PixelBox>& boxes) {
    long a = 0;
    for (const PixelBox& b : boxes) a += Area(b);
    return a;
}

bool Holds(const std::vector<PixelBox>& boxes, PixelBox b) {
    for (const PixelBox& box : boxes)
        if (b.x0 >= box.x0 && b.y0 >= box.y0 && b.x1 <= box.x1 && b.y1 <= box.y1) return true;
    return false;
}

const PixelBox kBackdrop{0, 0, W, H}, kA{100, 100, 200, 200}, kA2{110, 100, 210, 200}, kB{700, 500, 800, 600};

TEST(FrameDiff, BoxesCoverWhatChangedAndNothingMore) {
    const std::vector<DrawRecord> before = {Call(1, kBackdrop), Call(2, kA), Call(3, kB)};
    struct Case {
        const char* name;
        std::vector<DrawRecord> after;
        std::vector<PixelBox> mustHold;
        long maxCovered;  // pixels
    };
    const Case cases[] = {
        {"nothing changed", before, {}, 0},
        {"one call moved", {Call(1, kBackdrop), Call(2, kA2), Call(3, kB)}, {kA, kA2}, 12000},
        {"one call's image changed", {Call(1, kBackdrop), Call(2, kA), Call(9, kB)}, {kB}, 10000},
        {"a call added in the middle", {Call(1, kBackdrop), Call(2, kA), Call(7, kA2), Call(3, kB)}, {kA2}, 12000},
        {"a call gone", {Call(1, kBackdrop), Call(3, kB)}, {kA}, 10000},
        {"two far calls changed: two boxes", {Call(1, kBackdrop), Call(8, kA), Call(9, kB)}, {kA, kB}, 20000},
        {"the backdrop changed: everything", {Call(5, kBackdrop), Call(2, kA), Call(3, kB)}, {kBackdrop}, W * H},
    };
    for (const Case& c : cases) {
        const std::vector<PixelBox> boxes = ChangedBoxes(before, c.after, W, H);
        for (const PixelBox& b : c.mustHold) EXPECT_TRUE(Holds(boxes, b)) << c.name;
        EXPECT_LE(Covered(boxes), c.maxCovered) << c.name;
        if (c.mustHold.empty()) {
            EXPECT_TRUE(boxes.empty()) << c.name;
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_TRUE(Empty(Intersect(boxes[i], boxes[j]))) << c.name << ": boxes overlap";
    }
}

TEST(FrameDiff, ACallWhosePixelsDependOnTheClipIsDrawnWhole) {
    const PixelBox wide{50, 150, 600, 300};  // under kA's lower half
    const std::vector<DrawRecord> before = {Call(1, kBackdrop), Call(4, wide, true), Call(2, kA)};
    const std::vector<DrawRecord> after = {Call(1, kBackdrop), Call(4, wide, true), Call(2, kA2)};
    EXPECT_TRUE(Holds(ChangedBoxes(before, after, W, H), wide));
    // Not cut by the change: left alone.
    const std::vector<DrawRecord> apart = {Call(1, kBackdrop), Call(4, {500, 600, 900, 700}, true), Call(2, kA)};
    std::vector<DrawRecord> moved = apart;
    moved[2] = Call(2, kA2);
    EXPECT_LE(Covered(ChangedBoxes(apart, moved, W, H)), 12000);
}

TEST(FrameDiff, ManyScatteredChangesAreCappedInNumberOfBoxes) {
    std::vector<DrawRecord> before{Call(1, kBackdrop)}, after{Call(1, kBackdrop)};
    for (int i = 0; i < 30; ++i) {
        const PixelBox b{(i % 6) * 160, (i / 6) * 150, (i % 6) * 160 + 20, (i / 6) * 150 + 20};
        before.push_back(Call(100 + uint64_t(i), b));
        after.push_back(Call(200 + uint64_t(i), b));
    }
    const std::vector<PixelBox> boxes = ChangedBoxes(before, after, W, H, 8);
    EXPECT_LE(boxes.size(), 8u);
    for (size_t i = 1; i < after.size(); ++i) EXPECT_TRUE(Holds(boxes, after[i].bounds)) << i;
}

}  // namespace
}  // namespace rv
