#pragma once
// Which pixels of a frame can differ from the frame before, found from the two frames' lists of
// drawing calls. A renderer that keeps its target between frames draws only there (and presents
// only there): on a menu whose two buttons rock, a fraction of the screen; on a frame where nothing
// moved, nothing at all.
//
// A pixel outside every changed box is covered by the same calls, in the same order, with the same
// inputs in both frames, so it comes out the same, as long as a call's result at a pixel does not
// depend on the clip it is drawn under. Calls for which that does not hold (SDL's scaled copies
// round their source position from the clipped edge) are marked `clipSensitive`: a changed box that
// cuts one grows to hold all of it.
#include <cstdint>
#include <vector>

#include "engine/render/SoftwareQuad.h"

namespace rv {

/// Everything that decides what one drawing call puts into the target.
struct DrawKey {
    uint8_t kind = 0;  // the renderer's own tag (quad, triangles, fill)
    bool smooth = false;
    uint64_t content = 0;   // Texture::contentId, 0 without a texture
    float values[16] = {};  // source rect, corners, tint (as the call uses them)
    uint64_t meshHash = 0;  // the vertices and indices of a triangle batch
    PixelBox clip;          // the clip it was drawn under (target pixels, rows from the top)
    bool operator==(const DrawKey&) const = default;
};

/// One call of a frame: what it is, and the box of the target it may touch (within its clip).
struct DrawRecord {
    DrawKey key;
    PixelBox bounds;
    bool clipSensitive = false;
};

/// True when the box holds no pixel.
inline bool Empty(const PixelBox& b) { return b.x0 >= b.x1 || b.y0 >= b.y1; }
PixelBox Intersect(const PixelBox& a, const PixelBox& b);
/// Pixels in the box (0 when empty).
long Area(const PixelBox& b);

/// The boxes (at most `maxBoxes`, not overlapping after merging) of a `width` x `height` target whose
/// pixels may differ between a frame drawn from `before` and one drawn from `after` over the same
/// background. Empty when nothing changed; the whole target when most of it did.
std::vector<PixelBox> ChangedBoxes(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& after,
                                   int width, int height, int maxBoxes = 8);

/// 64-bit FNV-1a of `n` bytes, continuing from `hash` (a triangle batch's key).
uint64_t HashBytes(const void* data, size_t n, uint64_t hash = 1469598103934665603ull);

}  // namespace rv
