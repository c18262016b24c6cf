// Our own blended copy stands in for SDL's surface blitter in most of a software frame; every pixel it
// writes must be the byte SDL's SDL_BlitSurface writes, or screenshots would change. SDL itself is the
// oracle: the same source and target go through both and the targets are compared whole.
#include "engine/render/SoftwareBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace rv {
namespace {

constexpr int kSrcW = 37, kSrcH = 12, kDstW = 41, kDstH = 16;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr Surface(int w, int h, Uint32 format) {
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface};
}

// A source with every alpha 0..255 somewhere, and runs of clear and of opaque pixels long enough for
// the four-at-a-time shortcuts, placed off the four-pixel grid.
SurfacePtr Source(std::mt19937& rng) {
    SurfacePtr s = Surface(kSrcW, kSrcH, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int i = 0; i < kSrcW * kSrcH; ++i) {
        const int row = i / kSrcW, x = i % kSrcW;
        uint32_t a = uint32_t(i) & 255;
        if (row == 1) a = x >= 3 && x < 20 ? 0 : 255;  // a clear run, then an opaque one
        if (row == 2) a = (x / 5) % 2 ? 255 : uint32_t(rng() & 255);
        px[i] = a << 24 | (rng() & 0xFFFFFFu);
    }
    return s;
}

SurfacePtr Target(std::mt19937& rng, Uint32 format) {
    SurfacePtr d = Surface(kDstW, kDstH, format);
    auto* px = static_cast<uint32_t*>(d->pixels);
    for (int i = 0; i < kDstW * kDstH; ++i) px[i] = rng();  // the top byte random too, alpha or not
    return d;
}

struct Case {
    const char* what;
    SDL_Rect src;   // w 0: the whole source
    SDL_Point at;   // the target corner
    SDL_Rect clip;  // w 0: no clip
};

const Case kCases[] = {
    {"the whole source", {0, 0, 0, 0}, {2, 1}, {}},
    {"a part, narrow", {5, 0, 3, 12}, {1, 2}, {}},
    {"off the left and top", {0, 0, 37, 12}, {-6, -3}, {}},
    {"off the right and bottom", {0, 0, 37, 12}, {20, 10}, {}},
    {"a source rect outside the source", {-4, -2, 50, 20}, {3, 1}, {}},
    {"cut by the clip on every side", {0, 0, 37, 12}, {1, 0}, {4, 2, 17, 5}},
    {"a clip it misses", {0, 0, 37, 12}, {1, 0}, {0, 14, 41, 2}},
};

// Draws the case both ways onto the same target, for widths 1..19, and compares the targets.
void ExpectSameAsSdl(const Case& c, Uint32 format, std::mt19937& rng) {
    for (int w = 1; w <= 19; ++w) {
        SurfacePtr src = Source(rng);
        SurfacePtr theirs = Target(rng, format);
        SurfacePtr ours = Surface(kDstW, kDstH, format);
        std::memcpy(ours->pixels, theirs->pixels, size_t(theirs->pitch) * kDstH);
        if (c.clip.w > 0) {
            SDL_SetClipRect(theirs.get(), &c.clip);
            SDL_SetClipRect(ours.get(), &c.clip);
        }
        SDL_Rect s = c.src.w > 0 ? c.src : SDL_Rect{0, 0, kSrcW, kSrcH};
        s.w = std::min(s.w, w + (s.x < 0 ? -s.x : 0));
        SDL_Rect d{c.at.x, c.at.y, s.w, s.h};
        const SDL_Rect sAsked = s, dAsked = d;
        SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
        ASSERT_EQ(SDL_BlitSurface(src.get(), &s, theirs.get(), &d), 0) << SDL_GetError();
        ASSERT_TRUE(BlendBlit(src.get(), &sAsked, ours.get(), &dAsked));
        const auto* want = static_cast<const uint32_t*>(theirs->pixels);
        const auto* got = static_cast<const uint32_t*>(ours->pixels);
        for (int i = 0; i < kDstW * kDstH; ++i)
            ASSERT_EQ(got[i], want[i]) << c.what << ", " << SDL_GetPixelFormatName(format) << ", width " << w
                                       << ": pixel " << i % kDstW << "," << i / kDstW;
    }
}

TEST(SoftwareBlendTest, BlendedCopiesWriteTheBytesSdlsBlitterWrites) {
    std::mt19937 rng(15);
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Case& c : kCases) ExpectSameAsSdl(c, format, rng);
}

// The plain path (the browser build's) must give what the SSE2 one gives, for every source alpha over
// every target byte value, and rows of every length around the four-pixel step.
TEST(SoftwareBlendTest, PlainPathMatchesTheFourPixelPath) {
    std::mt19937 rng(3);
    constexpr int kW = 256, kH = 256;
    std::vector<uint32_t> src(size_t(kW) * kH), a(src.size()), b(src.size());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = size_t(y) * kW + size_t(x);
            src[i] = uint32_t(x) << 24 | (rng() & 0xFFFFFFu);
            a[i] = b[i] = uint32_t(y) * 0x01010101u ^ (rng() & 0x0F0F0F0Fu);
        }
    BlendRows(src.data(), kW, a.data(), kW, kW, kH);
    BlendRowsPortable(src.data(), kW, b.data(), kW, kW, kH);
    EXPECT_EQ(a, b);
    for (int w = 1; w <= 11; ++w) {
        std::vector<uint32_t> c(b.begin(), b.begin() + kW), d = c;
        BlendRows(src.data() + 1, kW, c.data() + 2, kW, w, 1);
        BlendRowsPortable(src.data() + 1, kW, d.data() + 2, kW, w, 1);
        EXPECT_EQ(c, d) << "width " << w;
    }
}

// Surfaces it cannot read or write as they are are left to SDL, untouched.
TEST(SoftwareBlendTest, OtherFormatsAreLeftToSdl) {
    std::mt19937 rng(5);
    SurfacePtr src = Source(rng);
    SurfacePtr other = Surface(kDstW, kDstH, SDL_PIXELFORMAT_ABGR8888);
    std::memset(other->pixels, 0x5A, size_t(other->pitch) * kDstH);
    EXPECT_FALSE(BlendBlit(src.get(), nullptr, other.get(), nullptr));
    SurfacePtr wrongSource = Surface(kSrcW, kSrcH, SDL_PIXELFORMAT_ABGR8888);
    SurfacePtr target = Target(rng, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(BlendBlit(wrongSource.get(), nullptr, target.get(), nullptr));
    const auto* px = static_cast<const uint8_t*>(other->pixels);
    for (int i = 0; i < other->pitch * kDstH; ++i) ASSERT_EQ(px[i], 0x5A);
}

}  // namespace
}  // namespace rv
