// Turned images are drawn two pixels at a time where the processor allows it, and one pixel at a
// time in plain integer code where it does not (the browser build). Both must put the same bytes on
// the target, or a screenshot would depend on the machine: each case is drawn both ways over the
// same background and compared byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/SoftwareQuad.h"

namespace rv {
namespace {

constexpr int kW = 173, kH = 131;

// Clear, opaque and see-through patches (the rounded corners and anti-aliased edges of the game's
// buttons), half of them in one flat colour (the inside of a drawing), with a few lone opaque and
// clear texels among them.
TexturePtr Picture(int w, int h) {
    random::Seed(11);
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const int patch = (x * 4 / w) + (y * 3 / h) * 4;  // twelve patches
            for (int c = 0; c < 3; ++c)
                p[c] = patch % 2 ? uint8_t(random::Range(0, 256)) : uint8_t(40 * patch + 70 * c);
            const int lone = random::Range(0, 16);
            if (lone == 0)
                p[3] = 255;
            else if (lone == 1)
                p[3] = 0;
            else
                p[3] = patch % 3 == 0 ? 255 : patch % 3 == 1 ? 0 : patch % 2 ? uint8_t(random::Range(1, 255)) : 160;
            if (w * h == 1) p[3] = 200;  // a lone texel, see-through
        }
    return Texture::FromPixels(w, h, rgba.data());
}

struct Case {
    const char* what;
    Vec2 size;  // texture pixels
    Rect src;   // texels, y up
    Vec2 centre;
    Vec2 scale;  // a negative x mirrors
    float degrees;
    Color tint;
    bool smooth;
    PixelBox clip;
};

const PixelBox kAll{0, 0, kW, kH};

const Case kCases[] = {
    {"upright, as it is", {37, 23}, {0, 0, 37, 23}, {60.5f, 40.5f}, {1, 1}, 0, Color::White(), true, kAll},
    {"a rocking button's turn", {37, 23}, {0, 0, 37, 23}, {86.3f, 65.1f}, {2.7f, 2.7f}, 3, Color::White(), true, kAll},
    {"shrunk, turned back", {37, 23}, {0, 0, 37, 23}, {80, 60}, {0.62f, 0.7f}, -7, Color::White(), true, kAll},
    {"an eighth", {37, 23}, {0, 0, 37, 23}, {86, 66}, {2.1f, 2.1f}, 45, Color::White(), true, kAll},
    {"a quarter", {37, 23}, {0, 0, 37, 23}, {86, 66}, {2, 2}, 90, Color::White(), true, kAll},
    {"half way, mirrored", {37, 23}, {0, 0, 37, 23}, {86, 66}, {-1.8f, 1.8f}, 180, Color::White(), true, kAll},
    {"mirrored, turned", {37, 23}, {0, 0, 37, 23}, {86, 66}, {-2.3f, 1.9f}, 17, Color::White(), true, kAll},
    {"tinted and see-through",
     {37, 23},
     {0, 0, 37, 23},
     {86, 66},
     {2.5f, 2.5f},
     33.3f,
     Color(0.9f, 0.4f, 0.7f, 0.5f),
     true,
     kAll},
    {"faded out but for a trace",
     {37, 23},
     {0, 0, 37, 23},
     {86, 66},
     {2.5f, 2.5f},
     12,
     Color(1, 1, 1, 0.003f),
     true,
     kAll},
    {"nearest texels", {37, 23}, {0, 0, 37, 23}, {86, 66}, {2.6f, 2.6f}, 20, Color(1, 0.8f, 0.6f), false, kAll},
    {"a part of it", {37, 23}, {5, 3, 20, 11}, {86, 66}, {4, 4}, 9, Color::White(), true, kAll},
    {"off the target's corner", {37, 23}, {0, 0, 37, 23}, {10, 125}, {3, 3}, 25, Color::White(), true, kAll},
    {"cut by a clip", {37, 23}, {0, 0, 37, 23}, {86, 66}, {3, 3}, 5, Color::White(), true, {51, 40, 97, 81}},
    {"a clip wider than the target",
     {37, 23},
     {0, 0, 37, 23},
     {86, 66},
     {3, 3},
     -4,
     Color::White(),
     true,
     {-20, -30, kW + 40, kH + 25}},
    {"a clip of one column", {37, 23}, {0, 0, 37, 23}, {86, 66}, {3, 3}, 2, Color::White(), true, {70, 0, 71, kH}},
    {"one texel wide", {1, 23}, {0, 0, 1, 23}, {86, 66}, {30, 3}, 6, Color::White(), true, kAll},
    {"one texel", {1, 1}, {0, 0, 1, 1}, {86, 66}, {40, 40}, 10, Color(0.5f, 0.9f, 0.3f, 0.8f), true, kAll},
    {"a large picture shrunk", {400, 400}, {0, 0, 400, 400}, {86, 66}, {0.3f, 0.3f}, 3, Color::White(), true, kAll},
};

// The quad's corners, lower-left, lower-right, upper-right, upper-left of the source, y down.
void Corners(const Case& c, Vec2 out[4]) {
    const float a = c.degrees * kDeg2Rad, hw = c.src.w * c.scale.x * 0.5f, hh = c.src.h * c.scale.y * 0.5f;
    const Vec2 local[4] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
    for (int i = 0; i < 4; ++i)
        out[i] = {c.centre.x + local[i].x * std::cos(a) - local[i].y * std::sin(a),
                  c.centre.y + local[i].x * std::sin(a) + local[i].y * std::cos(a)};
}

// A background of every alpha (screenshots) or opaque (windows), different in every pixel.
std::vector<uint32_t> Background(bool alpha) {
    random::Seed(3);
    std::vector<uint32_t> px(size_t(kW) * kH);
    for (uint32_t& p : px)
        p = uint32_t(random::Range(0, 256)) << 16 | uint32_t(random::Range(0, 256)) << 8 |
            uint32_t(random::Range(0, 256)) | (alpha ? uint32_t(random::Range(0, 256)) : 255u) << 24;
    return px;
}

TEST(SoftwareQuadTest, BothWaysOfDrawingATurnedImagePutTheSameBytes) {
    for (const Case& c : kCases) {
        TexturePtr t = Picture(int(c.size.x), int(c.size.y));
        t->smooth = c.smooth;
        Vec2 corners[4];
        Corners(c, corners);
        for (const bool alpha : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (alpha ? ", into pixels with alpha" : ", into opaque pixels"));
            const std::vector<uint32_t> before = Background(alpha);
            std::vector<uint32_t> fast = before, plain = before;
            BlitQuad({fast.data(), kW, kW, kH}, c.clip, *t, c.src, corners, c.tint, c.smooth);
            BlitQuadPortable({plain.data(), kW, kW, kH}, c.clip, *t, c.src, corners, c.tint, c.smooth);
            int differ = 0, first = -1;
            for (size_t i = 0; i < fast.size(); ++i)
                if (fast[i] != plain[i] && differ++ == 0) first = int(i);
            EXPECT_EQ(differ, 0) << "first at (" << first % kW << ", " << first / kW << "): " << std::hex
                                 << fast[size_t(std::max(first, 0))] << " against "
                                 << plain[size_t(std::max(first, 0))];
            // Every case draws something, except the trace that tints to nothing in 8 bits.
            const bool drawn = fast != before;
            EXPECT_EQ(drawn, c.tint.a > 0.01f);
        }
    }
}

}  // namespace
}  // namespace rv
