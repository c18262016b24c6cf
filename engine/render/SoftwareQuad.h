#pragma once
// A turned, scaled, tinted texture rectangle drawn straight into 32-bit pixels (the software
// renderer's own triangle path costs about 22 ns a pixel; this one a fraction of that).
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace rv {

/// 0xAARRGGBB pixels, rows top to bottom. Without alpha the top byte is left as it is read.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels from one row to the next
    int width = 0, height = 0;
};

/// Pixel box [x0, x1) × [y0, y1), rows counted from the top.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelBox&) const = default;
};

/// Draws the rect `src` of `texture` (texture pixels, y up) onto the parallelogram whose corners are
/// given in target pixels with y down, in the order lower-left, lower-right, upper-right, upper-left
/// of the source. Straight alpha blending, the tint multiplied in; bilinear when `smooth`.
void BlitQuad(const PixelTarget& target, PixelBox clip, const Texture& texture, Rect src, const Vec2 corners[4],
              Color tint, bool smooth);
/// BlitQuad one pixel at a time in plain integer code: what builds without SSE2 draw with, and the
/// reference the two-pixel SSE2 path matches byte for byte.
void BlitQuadPortable(const PixelTarget& target, PixelBox clip, const Texture& texture, Rect src, const Vec2 corners[4],
                      Color tint, bool smooth);

/// A corner for BlitTriangles: target pixels (y down), colour, texture position in texels from the
/// texture's top-left corner.
struct SoftVertex {
    Vec2 position;
    Color color;
    Vec2 texel;
};

/// Indexed triangles, textured (or vertex colours only without a texture), tinted per vertex and
/// blended as BlitQuad does.
void BlitTriangles(const PixelTarget& target, PixelBox clip, const Texture* texture, const SoftVertex* vertices,
                   int vertexCount, const int* indices, int indexCount, bool smooth);

}  // namespace rv
