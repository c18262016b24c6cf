// The software renderer draws upright images and fills itself, straight from the textures' pixels;
// what it puts on the target must be what SDL's own software renderer puts there, byte for byte, or
// every screenshot of the game would change. Each case is drawn by both, over the same background,
// into pixels with alpha (screenshots) and without (windows).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace rv {
namespace {

constexpr int kW = 160, kH = 120;

struct Case {
    const char* what;
    SDL_Rect s;  // texels, rows from the top
    SDL_Rect d;  // target pixels, rows from the top
    int flip;
    Color tint;
    bool opaque;  // the texture has no see-through pixel
    bool fill;    // a plain colour rectangle instead
};

const Case kCases[] = {
    {"copied as it is", {0, 0, 37, 23}, {10, 20, 37, 23}, SDL_FLIP_NONE, Color::White(), false, false},
    {"a part of it", {5, 3, 20, 11}, {10, 20, 20, 11}, SDL_FLIP_NONE, Color::White(), false, false},
    {"grown", {0, 0, 37, 23}, {7, 9, 90, 61}, SDL_FLIP_NONE, Color::White(), false, false},
    {"shrunk, a part", {4, 2, 30, 19}, {20, 30, 17, 9}, SDL_FLIP_NONE, Color::White(), false, false},
    {"grown, tinted, half seen",
     {0, 0, 37, 23},
     {3, 4, 71, 44},
     SDL_FLIP_NONE,
     Color(0.9f, 0.4f, 0.7f, 0.5f),
     false,
     false},
    {"mirrored left to right", {0, 0, 37, 23}, {10, 20, 37, 23}, SDL_FLIP_HORIZONTAL, Color::White(), false, false},
    {"mirrored, grown, tinted",
     {2, 1, 30, 20},
     {10, 20, 63, 41},
     SDL_FLIP_VERTICAL,
     Color(1, 0.8f, 0.6f, 0.7f),
     false,
     false},
    {"mirrored both ways",
     {0, 0, 37, 23},
     {30, 10, 50, 30},
     SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
     Color::White(),
     false,
     false},
    {"opaque, grown, tinted", {0, 0, 37, 23}, {10, 10, 80, 52}, SDL_FLIP_NONE, Color(0.5f, 0.9f, 0.3f), true, false},
    {"opaque, mirrored, tinted",
     {0, 0, 37, 23},
     {10, 10, 55, 30},
     SDL_FLIP_HORIZONTAL,
     Color(0.5f, 0.9f, 0.3f),
     true,
     false},
    {"opaque, mirrored, a part", {3, 3, 20, 15}, {10, 10, 20, 15}, SDL_FLIP_VERTICAL, Color::White(), true, false},
    {"grown, off the left edge", {0, 0, 37, 23}, {-25, 40, 70, 44}, SDL_FLIP_NONE, Color::White(), false, false},
    {"a fill, half seen", {}, {15, 25, 50, 33}, SDL_FLIP_NONE, Color(0.3f, 0.55f, 0.85f, 0.45f), false, true},
    {"a fill, opaque", {}, {15, 25, 50, 33}, SDL_FLIP_NONE, Color(0.3f, 0.55f, 0.85f, 1.0f), false, true},
    {"a fill, narrow and faint", {}, {3, 7, 7, 5}, SDL_FLIP_NONE, Color(0.9f, 0.1f, 0.5f, 0.02f), false, true},
    {"a fill one pixel wide", {}, {1, 1, 1, 40}, SDL_FLIP_NONE, Color(0.2f, 1, 0.6f, 254 / 255.0f), false, true},
    {"a fill over the corner", {}, {149, 101, 30, 40}, SDL_FLIP_NONE, Color(0.6f, 0.3f, 0.1f, 0.7f), false, true},
};

// A picture with every kind of pixel: clear, see-through and opaque.
TexturePtr Picture(bool opaque) {
    random::Seed(7);
    std::vector<uint8_t> rgba(37 * 23 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) rgba[i + c] = uint8_t(random::Range(0, 256));
        const int kind = random::Range(0, 4);
        rgba[i + 3] = opaque || kind == 0 ? 255 : kind == 1 ? 0 : uint8_t(random::Range(1, 255));
    }
    return Texture::FromPixels(37, 23, rgba.data());
}

Uint8 Byte(float v) { return Uint8(std::lround(v * 255.0f)); }

// The case drawn by SDL's software renderer, as the game drew it before it drew by itself.
std::vector<uint8_t> DrawnBySdl(const Case& c, const Texture& t, bool alpha) {
    const Uint32 format = alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    SDL_SetRenderDrawColor(r, 40, 90, 140, 200);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_FRect d{float(c.d.x), float(c.d.y), float(c.d.w), float(c.d.h)};
    const SDL_Color col{Byte(c.tint.r), Byte(c.tint.g), Byte(c.tint.b), Byte(c.tint.a)};
    if (c.fill) {
        SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(r, &d);
    } else {
        SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width(),
                                             t.height());
        SDL_UpdateTexture(tex, nullptr, t.Pixels().data(), t.width() * 4);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        SDL_SetTextureBlendMode(tex, c.opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (c.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, tex, &c.s, &d);
        else
            SDL_RenderCopyExF(r, tex, &c.s, &d, 0, nullptr, SDL_RendererFlip(c.flip));
    }
    std::vector<uint8_t> px(size_t(kW) * kH * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kW * 4);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    return px;
}

// The same case through the game's renderer, in its own terms (pixels and texels, y up).
std::vector<uint8_t> DrawnByUs(const Case& c, const Texture& t, bool alpha) {
    auto r = MakeOffscreenRenderer(kW, kH, alpha);
    r->BeginFrame(Color(40 / 255.0f, 90 / 255.0f, 140 / 255.0f, 200 / 255.0f));
    const float x0 = float(c.d.x), x1 = float(c.d.x + c.d.w);
    const float y0 = float(kH - (c.d.y + c.d.h)), y1 = float(kH - c.d.y);
    if (c.fill) {
        r->FillRect({x0, y0, x1 - x0, y1 - y0}, c.tint);
    } else {
        const float lx = c.flip & SDL_FLIP_HORIZONTAL ? x1 : x0, rx = c.flip & SDL_FLIP_HORIZONTAL ? x0 : x1;
        const float by = c.flip & SDL_FLIP_VERTICAL ? y1 : y0, ty = c.flip & SDL_FLIP_VERTICAL ? y0 : y1;
        const Vec2 corners[4] = {{lx, by}, {rx, by}, {rx, ty}, {lx, ty}};
        const Rect src{float(c.s.x), float(t.height() - (c.s.y + c.s.h)), float(c.s.w), float(c.s.h)};
        r->DrawQuad(&t, src, corners, c.tint);
    }
    r->EndFrame();
    std::vector<uint8_t> px;
    EXPECT_TRUE(r->ReadPixels(px));
    return px;
}

TEST(SoftwareCopyTest, UprightImagesAndFillsLandAsSdlsOwnSoftwareRendererPutsThem) {
    log::SetEchoToStderr(false);
    const TexturePtr seeThrough = Picture(false), opaque = Picture(true);
    for (bool alpha : {true, false})
        for (const Case& c : kCases) {
            const Texture& t = c.opaque ? *opaque : *seeThrough;
            const std::vector<uint8_t> want = DrawnBySdl(c, t, alpha), got = DrawnByUs(c, t, alpha);
            ASSERT_EQ(want.size(), got.size());
            size_t differ = 0, first = 0;
            for (size_t i = 0; i < want.size(); ++i)
                if (want[i] != got[i] && differ++ == 0) first = i / 4;
            EXPECT_EQ(differ, 0u) << c.what << (alpha ? " (with alpha)" : " (window pixels)") << ": first at x "
                                  << first % kW << ", row " << first / kW;
        }
}

}  // namespace
}  // namespace rv

namespace rv {
namespace {

// A fill blends each channel with a rounding of its own; over pixels of every byte value, with every
// alpha a fill can have, it must still land as SDL's renderer blends it. Row y is filled with alpha
// y + 1 from x = 1, so rows start off the four-pixel grid and end on an odd pixel.
TEST(SoftwareCopyTest, FillsOfEveryAlphaOverEveryByteLandAsSdlsOwn) {
    log::SetEchoToStderr(false);
    constexpr int kSide = 256, kRows = 255;
    std::vector<uint8_t> rgba(size_t(kSide) * kRows * 4);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kSide; ++x) {
            uint8_t* p = &rgba[(size_t(y) * kSide + size_t(x)) * 4];
            p[0] = uint8_t(x), p[1] = uint8_t(255 - x), p[2] = uint8_t(x * 37 + y), p[3] = 255;
        }
    const TexturePtr under = Texture::FromPixels(kSide, kRows, rgba.data());
    auto colourOf = [](int y) { return SDL_Color{Uint8(y * 11), Uint8(255 - y), Uint8(y * 53 + 7), Uint8(y + 1)}; };
    for (bool alpha : {true, false}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kRows, 32,
                                                        alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(s);
        SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSide, kRows);
        SDL_UpdateTexture(tex, nullptr, under->Pixels().data(), kSide * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl, tex, nullptr, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);

        auto ours = MakeOffscreenRenderer(kSide, kRows, alpha);
        ours->BeginFrame(Color::Black());
        const Vec2 corners[4] = {{0, 0}, {float(kSide), 0}, {float(kSide), float(kRows)}, {0, float(kRows)}};
        ours->DrawQuad(under.get(), {}, corners, Color::White());
        for (int y = 0; y < kRows; ++y) {
            const SDL_Color c = colourOf(y);
            SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
            const SDL_Rect row{1, y, kSide - 1, 1};
            SDL_RenderFillRect(sdl, &row);
            ours->FillRect({1, float(kRows - 1 - y), float(kSide - 1), 1},
                           Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
        }
        ours->EndFrame();
        std::vector<uint8_t> want(rgba.size()), got;
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, want.data(), kSide * 4);
        SDL_DestroyTexture(tex);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(s);
        ASSERT_TRUE(ours->ReadPixels(got));
        ASSERT_EQ(want.size(), got.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < want.size(); ++i)
            if (want[i] != got[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << (alpha ? "with alpha" : "window pixels") << ": first at x " << first / 4 % kSide
                              << ", row " << first / 4 / kSide << ", channel " << first % 4 << ": " << int(got[first])
                              << " for " << int(want[first]);
    }
}

// Stretched copies are made once and kept while the frames draw them, even when together they take
// more than a screenful (a Drive run's backdrop under the tutorial's card). A picture that appears
// later, under the others, must not push out the copies drawn after it, only to have them made
// again and push out the next ones, every frame. Past what may be kept, only the copies that do not
// fit are made again.
TEST(SoftwareCopyTest, CopiesThatEveryFrameDrawsAreNotMadeAgain) {
    log::SetEchoToStderr(false);
    constexpr int W = 1024, H = 768;  // a screenful is 3 MB
    const TexturePtr t = Picture(false);
    struct Case {
        int images;      // each stretched over half the screen, drawn from the first frame
        long madeLater;  // copies made in each frame once the late picture has settled in
    };
    for (const Case c : {Case{2, 0}, Case{4, 1}}) {
        auto r = MakeOffscreenRenderer(W, H);
        for (int frame = 0; frame < 12; ++frame) {
            r->RedrawAll();  // every frame drawn whole, as under a scrolling course
            r->BeginFrame(Color::Black());
            for (int i = frame >= 4 ? -1 : 0; i < c.images; ++i) {
                const float w = float(W - 2 - i), h = float(H / 2 - 2 - i);
                const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
                r->DrawQuad(t.get(), {}, corners, Color::White());
            }
            r->EndFrame();
            if (frame == 0) {
                EXPECT_EQ(r->CopiesMade(), c.images) << c.images << " images: made for the first frame";
            } else if (frame >= 6) {
                EXPECT_EQ(r->CopiesMade(), c.madeLater) << c.images << " images, frame " << frame;
            }
        }
    }
}

// A 100 × 60 image turned by `degrees` about (80, 60), drawn as one frame; the share of the target drawn.
long DrawTurned(Renderer& r, const Texture& t, float degrees) {
    r.BeginFrame(Color(0.1f, 0.2f, 0.3f));
    r.DrawTexture(&t, {}, {80, 60}, {100, 60}, {0.5f, 0.5f}, degrees);
    r.EndFrame();
    return r.PixelsDrawn();
}

TEST(SoftwareCopyTest, ATurnedImageTurnsByWholePixelsAtItsEdge) {
    log::SetEchoToStderr(false);
    const TexturePtr t = Picture(false);
    auto r = MakeOffscreenRenderer(kW, kH);
    DrawTurned(*r, *t, 3.0f);
    // Its far corners lie 58 px from its centre: a turn of a hundredth of a degree moves them by a
    // hundredth of a pixel, the same picture, so nothing is drawn again.
    EXPECT_EQ(DrawTurned(*r, *t, 3.01f), 0);
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(r->ReadPixels(a));
    // Two degrees move them by two pixels: drawn again, where it turned.
    EXPECT_GT(DrawTurned(*r, *t, 5.0f), 0);
    ASSERT_TRUE(r->ReadPixels(b));
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace rv
