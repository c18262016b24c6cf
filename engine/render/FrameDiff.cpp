#include "engine/render/FrameDiff.h"

#include <algorithm>
#include <cstring>

namespace rv {
namespace {
// Boxes closer than this are drawn as one: a few pixels drawn twice cost less than another pass
// over every call of the frame.
constexpr int kMergeGap = 16;
// Above this share of the target changed, the whole frame is drawn (and presented) as one box.
constexpr double kWholeShare = 0.6;
// More raw boxes than this are not merged pair by pair; their bounding box is taken.
constexpr size_t kMaxRaw = 96;

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Near(const PixelBox& a, const PixelBox& b) {
    return a.x0 - kMergeGap < b.x1 && b.x0 - kMergeGap < a.x1 && a.y0 - kMergeGap < b.y1 && b.y0 - kMergeGap < a.y1;
}

bool Inside(const PixelBox& inner, const PixelBox& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// Merges boxes that overlap or nearly touch, then the cheapest pairs until at most `maxBoxes` remain.
void Merge(std::vector<PixelBox>& boxes, int maxBoxes) {
    if (boxes.size() > kMaxRaw) {
        PixelBox all = boxes[0];
        for (const PixelBox& b : boxes) all = Union(all, b);
        boxes.assign(1, all);
        return;
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (Near(boxes[i], boxes[j])) {
                    boxes[i] = Union(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + long(j));
                    merged = true;
                    break;
                }
    }
    while (boxes.size() > size_t(std::max(1, maxBoxes))) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const long growth = Area(Union(boxes[i], boxes[j])) - Area(boxes[i]) - Area(boxes[j]);
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        boxes[bi] = Union(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + long(bj));
        // A merge can make a box overlap another: merge again so no pixel is drawn twice.
        Merge(boxes, int(boxes.size()));
    }
}
}  // namespace

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

long Area(const PixelBox& b) { return Empty(b) ? 0 : long(b.x1 - b.x0) * long(b.y1 - b.y0); }

std::vector<PixelBox> ChangedBoxes(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& after,
                                   int width, int height, int maxBoxes) {
    const PixelBox whole{0, 0, width, height};
    std::vector<PixelBox> boxes;
    auto add = [&](const PixelBox& b) {
        const PixelBox c = Intersect(b, whole);
        if (!Empty(c)) boxes.push_back(c);
    };
    // Calls equal at the same place from the start, and from the end; what lies between changed.
    // When both middles are as long, they are compared call by call.
    const size_t nb = before.size(), na = after.size(), common = std::min(nb, na);
    size_t prefix = 0;
    while (prefix < common && before[prefix].key == after[prefix].key) ++prefix;
    size_t suffix = 0;
    while (suffix < common - prefix && before[nb - 1 - suffix].key == after[na - 1 - suffix].key) ++suffix;
    if (nb == na) {
        for (size_t i = prefix; i < nb - suffix; ++i)
            if (!(before[i].key == after[i].key)) {
                add(before[i].bounds);
                add(after[i].bounds);
            }
    } else {
        for (size_t i = prefix; i < nb - suffix; ++i) add(before[i].bounds);
        for (size_t i = prefix; i < na - suffix; ++i) add(after[i].bounds);
    }
    if (boxes.empty()) return boxes;
    Merge(boxes, maxBoxes);
    // A call whose pixels depend on its clip is drawn whole wherever a changed box cuts it.
    for (int round = 0;; ++round) {
        bool grown = false;
        for (const DrawRecord& r : after) {
            if (!r.clipSensitive) continue;
            const PixelBox b = Intersect(r.bounds, whole);
            if (Empty(b)) continue;
            for (const PixelBox& box : boxes)
                if (!Empty(Intersect(b, box)) && !Inside(b, box)) {
                    boxes.push_back(b);
                    grown = true;
                    break;
                }
        }
        if (!grown) break;
        if (round == 4) return {whole};
        Merge(boxes, maxBoxes);
    }
    long area = 0;
    for (const PixelBox& b : boxes) area += Area(b);
    if (double(area) > kWholeShare * double(width) * double(height)) return {whole};
    return boxes;
}

uint64_t HashBytes(const void* data, size_t n, uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

}  // namespace rv
