#pragma once
// A rendered text: straight-alpha RGBA pixels, rows from the top, covering the laid-out lines (and
// any ink that reaches past them), and where it sits in the rectangle it was laid out in.
#include <cstdint>
#include <vector>

namespace rv {

struct TextImage {
    int width = 0, height = 0;
    /// Offset of the image's top-left corner from the rectangle's top-left corner, in pixels
    /// (x to the right, y down). With a rectangle of size 0 it is relative to the anchor point.
    int offsetX = 0, offsetY = 0;
    /// width * height * 4 bytes: R, G, B, A.
    std::vector<uint8_t> rgba;
    /// The size the text was drawn at (below the style's size when best fit shrank it).
    int pixelSize = 0;

    bool Empty() const { return width == 0 || height == 0; }
    /// Alpha at (x, y), 0 outside (and everywhere when the pixels were handed over to a texture).
    uint8_t AlphaAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height || rgba.empty()) return 0;
        return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
    }
};

}  // namespace rv
