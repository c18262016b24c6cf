#include "engine/render/SoftwareQuad.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv {
namespace {
// Texels are 0xAARRGGBB words, as the target's pixels are.
inline uint32_t Texel(const uint32_t* px, int w, int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; }

// a + (b - a) * w / 256 on the two 8-bit lanes of 0x00XX00YY words.
inline uint32_t LerpLanes(uint32_t a, uint32_t b, uint32_t w) { return ((a * (256 - w) + b * w) >> 8) & 0x00FF00FFu; }

// The bilinear mix of texels a b (top row) and c d (bottom row), weights 0..255 towards b and towards c d.
inline uint32_t BilinearPortable(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy) {
    const uint32_t rb = LerpLanes(LerpLanes(a & 0x00FF00FFu, b & 0x00FF00FFu, wx),
                                  LerpLanes(c & 0x00FF00FFu, d & 0x00FF00FFu, wx), wy);
    const uint32_t ga = LerpLanes(LerpLanes((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, wx),
                                  LerpLanes((c >> 8) & 0x00FF00FFu, (d >> 8) & 0x00FF00FFu, wx), wy);
    return rb | ga << 8;
}

// A 0xAARRGGBB texel tinted by 0..256 factors and blended over a 0xAARRGGBB pixel.
inline void BlendOverPortable(uint32_t& dst, uint32_t s, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    const uint32_t a = ((s >> 24) * ta) >> 8;
    if (a == 0) return;
    const uint32_t r = (((s >> 16) & 255) * tr) >> 8, g = (((s >> 8) & 255) * tg) >> 8, b = ((s & 255) * tb) >> 8;
    const uint32_t d = dst;
    const uint32_t ia = 256 - a - (a > 127);  // so that a = 255 replaces the target exactly
    const uint32_t aw = 256 - ia;
    const uint32_t rb = (((r << 16 | b) * aw + (d & 0x00FF00FFu) * ia) >> 8) & 0x00FF00FFu;
    const uint32_t gg = ((g * aw + ((d >> 8) & 255) * ia) >> 8) & 255;
    const uint32_t oa = a + (((d >> 24) * (255 - a)) >> 8);
    dst = std::min(oa, 255u) << 24 | rb | gg << 8;
}

#if defined(__SSE2__)
// The bilinear sums above on 16-bit lanes, four channels at once: a*(256-w) + b*w never passes
// 65280, so each lane gives exactly what the packed lanes give.
inline uint32_t Bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy) {
    const __m128i zero = _mm_setzero_si128();
    // Left texels of both rows in one register, right texels in another: [a, c] and [b, d].
    const __m128i left = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(c))),
                                           zero);
    const __m128i right = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(b)), _mm_cvtsi32_si128(int(d))),
                                            zero);
    const __m128i across = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(short(256 - wx))),
                                                        _mm_mullo_epi16(right, _mm_set1_epi16(short(wx)))),
                                          8);
    const __m128i down = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(across, _mm_set1_epi16(short(256 - wy))),
                                                      _mm_mullo_epi16(_mm_srli_si128(across, 8),
                                                                      _mm_set1_epi16(short(wy)))),
                                        8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(down, zero)));
}

// The blend above on 16-bit lanes: every product and sum stays under 65536, so the lanes give
// exactly the packed result.
inline void BlendOver(uint32_t& dst, uint32_t s, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    const uint32_t a = ((s >> 24) * ta) >> 8;
    if (a == 0) return;
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_set_epi16(0, 0, 0, 0, short(ta), short(tr), short(tg), short(tb));
    // The texel's B, G, R tinted, in the target's own order.
    const __m128i src = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(s)), zero), tint), 8);
    const uint32_t d = dst;
    const __m128i target = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d)), zero);
    const uint32_t ia = 256 - a - (a > 127);  // so that a = 255 replaces the target exactly
    const uint32_t aw = 256 - ia;
    const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(src, _mm_set1_epi16(short(aw))),
                                                       _mm_mullo_epi16(target, _mm_set1_epi16(short(ia)))),
                                         8);
    const uint32_t rgb = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero))) & 0x00FFFFFFu;
    const uint32_t oa = a + (((d >> 24) * (255 - a)) >> 8);
    dst = std::min(oa, 255u) << 24 | rgb;
}
#else
constexpr auto Bilinear = BilinearPortable;
constexpr auto BlendOver = BlendOverPortable;
#endif

inline uint32_t Factor(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); }

// One row of a turned quad: the pixels [xs, xe) of `row`, the first at texel position (fx, fy) in
// 16.16 fixed point (clamping still to come), each next one (dfx, dfy) further on.
struct QuadRow {
    uint32_t* row;
    int xs, xe;
    int32_t fx, fy, dfx, dfy;
};

// What every pixel of one quad shares.
struct QuadTexels {
    const uint32_t* px;
    int tw, th;
    int32_t texMaxX, texMaxY;
    uint32_t tr, tg, tb, ta;
    bool opaqueTint;
};

// Walks the rows of the quad inside the clip and hands each one's span to `drawRow`. The span and
// its first texel position come from the quad alone, whatever kernel draws the pixels.
template <typename DrawRow>
void ForEachQuadRow(const PixelTarget& target, PixelBox clip, const Texture& texture, Rect src, const Vec2 c[4],
                    Color tint, bool smooth, DrawRow&& drawRow) {
    const int tw = texture.width(), th = texture.height();
    if (tw <= 0 || th <= 0 || src.w <= 0 || src.h <= 0) return;
    clip.x0 = std::max(clip.x0, 0);
    clip.y0 = std::max(clip.y0, 0);
    clip.x1 = std::min(clip.x1, target.width);
    clip.y1 = std::min(clip.y1, target.height);
    // P = c0 + u·e1 + v·e2 with u, v in [0, 1): invert the 2×2 map once.
    const Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return;
    const float iux = e2.y / det, iuy = -e2.x / det, ivx = -e1.y / det, ivy = e1.x / det;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    const int y0 = std::max(clip.y0, int(std::floor(minY))), y1 = std::min(clip.y1, int(std::ceil(maxY)));
    // Each row is stepped from where the quad itself starts on it, not from the clip's edge, so a
    // pixel comes out the same under any clip (a frame redrawn in parts matches one drawn whole).
    const int bx0 = int(std::floor(minX)), bx1 = int(std::ceil(maxX));
    if (y0 >= y1 || std::max(bx0, clip.x0) >= std::min(bx1, clip.x1)) return;

    QuadTexels tex;
    tex.px = texture.Pixels().data();
    tex.tw = tw;
    tex.th = th;
    tex.texMaxX = (tw - 1) << 16;
    tex.texMaxY = (th - 1) << 16;
    tex.tr = uint32_t(std::lround(math::Clamp01(tint.r) * 256));
    tex.tg = uint32_t(std::lround(math::Clamp01(tint.g) * 256));
    tex.tb = uint32_t(std::lround(math::Clamp01(tint.b) * 256));
    tex.ta = uint32_t(std::lround(math::Clamp01(tint.a) * 256));
    tex.opaqueTint = tex.tr == 256 && tex.tg == 256 && tex.tb == 256 && tex.ta == 256;
    // Texel coordinates: x from the texture's left, y from its top row (v = 0 is the rect's bottom).
    const float sx0 = src.x, sy0 = float(th) - src.y;
    const float half = smooth ? 0.5f : 0.0f;  // bilinear weights are taken between texel centres
    const int32_t dfx = int32_t(iux * src.w * 65536.0f), dfy = int32_t(-ivx * src.h * 65536.0f);

    for (int y = y0; y < y1; ++y) {
        const float py = float(y) + 0.5f - c[0].y;
        // u and v at the centre of pixel x = 0 of this row; both are linear in x.
        const float u0 = (0.5f - c[0].x) * iux + py * iuy, v0 = (0.5f - c[0].x) * ivx + py * ivy;
        // The span where 0 <= u < 1 and 0 <= v < 1.
        float lo = float(bx0), hi = float(bx1);
        auto limit = [&](float start, float slope) {
            if (std::fabs(slope) < 1e-9f) {
                if (start < 0 || start >= 1) hi = lo - 1;
                return;
            }
            float a = (0 - start) / slope, b = (1 - start) / slope;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        };
        limit(u0, iux);
        limit(v0, ivx);
        const int xn = std::max(bx0, int(std::ceil(lo))), xne = std::min(bx1, int(std::ceil(hi)));
        const int xs = std::max(xn, clip.x0), xe = std::min(xne, clip.x1);
        if (xs >= xe) continue;
        // Texel position in 16.16 fixed point, stepped along the row from its start.
        const float us = u0 + float(xn) * iux, vs = v0 + float(xn) * ivx;
        QuadRow r;
        r.row = target.pixels + size_t(y) * size_t(target.pitch);
        r.xs = xs;
        r.xe = xe;
        r.dfx = dfx;
        r.dfy = dfy;
        r.fx = int32_t((sx0 + us * src.w - half) * 65536.0f) + (xs - xn) * dfx;
        r.fy = int32_t((sy0 - vs * src.h - half) * 65536.0f) + (xs - xn) * dfy;
        drawRow(tex, r);
    }
}

// The four texels around one pixel's clamped position and its bilinear weights.
struct Quad4 {
    uint32_t a, b, c, d;  // top left, top right, bottom left, bottom right
    uint32_t wx, wy;
};

inline Quad4 TexelsAround(const QuadTexels& t, int32_t fx, int32_t fy) {
    const int32_t cx = std::clamp(fx, 0, t.texMaxX), cy = std::clamp(fy, 0, t.texMaxY);
    const int ix = cx >> 16, iy = cy >> 16;
    const int ix1 = std::min(ix + 1, t.tw - 1), iy1 = std::min(iy + 1, t.th - 1);
    const uint32_t* top = t.px + size_t(iy) * size_t(t.tw);
    const uint32_t* bottom = t.px + size_t(iy1) * size_t(t.tw);
    return {top[ix], top[ix1], bottom[ix], bottom[ix1], uint32_t(cx >> 8) & 255, uint32_t(cy >> 8) & 255};
}

inline uint32_t NearestTexel(const QuadTexels& t, int32_t fx, int32_t fy) {
    const int32_t cx = std::clamp(fx, 0, t.texMaxX), cy = std::clamp(fy, 0, t.texMaxY);
    return Texel(t.px, t.tw, cx >> 16, cy >> 16);
}

// One pixel, bilinear, with the blend functions given (the portable ones or the SSE2 ones: both give
// the same bytes).
template <uint32_t (*BilinearOf)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t),
          void (*Blend)(uint32_t&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)>
inline void SmoothPixel(const QuadTexels& t, uint32_t& dst, int32_t fx, int32_t fy) {
    const Quad4 q = TexelsAround(t, fx, fy);
    // Clear all round: nothing to blend (the blend of a clear texel leaves the pixel).
    if (((q.a | q.b | q.c | q.d) >> 24) == 0) return;
    const uint32_t s = BilinearOf(q.a, q.b, q.c, q.d, q.wx, q.wy);
    // Opaque all round and untinted: the blend gives the texel itself, so write it.
    if (t.opaqueTint && ((q.a & q.b & q.c & q.d) >> 24) == 255)
        dst = 0xFF000000u | s;
    else
        Blend(dst, s, t.tr, t.tg, t.tb, t.ta);
}

template <uint32_t (*BilinearOf)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t),
          void (*Blend)(uint32_t&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)>
void DrawRowPerPixel(const QuadTexels& t, const QuadRow& r, bool smooth) {
    int32_t fx = r.fx, fy = r.fy;
    for (int x = r.xs; x < r.xe; ++x, fx += r.dfx, fy += r.dfy) {
        if (smooth) {
            SmoothPixel<BilinearOf, Blend>(t, r.row[x], fx, fy);
            continue;
        }
        const uint32_t s = NearestTexel(t, fx, fy);
        if (t.opaqueTint && (s >> 24) == 255)
            r.row[x] = s;
        else
            Blend(r.row[x], s, t.tr, t.tg, t.tb, t.ta);
    }
}

#if defined(__SSE2__)
// Two neighbouring pixels of a row at once, bilinear, on 16-bit lanes (inlined into the row loops:
// a call per pair would cost more than the pair). Every step is the one-pixel
// step above done for both pixels: the same products, the same shifts, so the same bytes.

inline __m128i Lerp16(__m128i a, __m128i b, __m128i w) {
    const __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, iw), _mm_mullo_epi16(b, w)), 8);
}

// BlendOver for two pixels: `s` the texels [s0, s1] and `d` the target [d0, d1] on 16-bit lanes,
// `tint` the factors [b g r a] twice. Returns the two pixels packed.
[[gnu::always_inline]] inline __m128i BlendPair(__m128i s, __m128i d, __m128i tint) {
    const __m128i src = _mm_srli_epi16(_mm_mullo_epi16(s, tint), 8);
    // Each pixel's tinted alpha in all four of its lanes.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i aw = _mm_sub_epi16(a, _mm_cmpgt_epi16(a, _mm_set1_epi16(127)));  // a + (a > 127)
    const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(256), aw);
    const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(src, aw), _mm_mullo_epi16(d, ia)), 8);
    // Alpha: a + da·(255 - a) / 256, held to 255 by the pack below.
    const __m128i over = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i out = _mm_or_si128(_mm_andnot_si128(alphaLanes, mixed), _mm_and_si128(alphaLanes, over));
    // A texel that tints to nothing leaves its pixel as it was.
    const __m128i none = _mm_cmpeq_epi16(a, _mm_setzero_si128());
    out = _mm_or_si128(_mm_andnot_si128(none, out), _mm_and_si128(none, d));
    return _mm_packus_epi16(out, _mm_setzero_si128());
}

// Two pixels from their texels, each pixel's four as [a c b d] (top left, bottom left, top right,
// bottom right), and their weights [wx0 wx1 wy0 wy1] in 32-bit lanes; written to out[0] and out[1].
// The two pixels' texels `s` ([s0, s1] on 16-bit lanes) written to out[0] and out[1]: as they are
// when `opaque` (opaque all round and untinted: the blend would give the texels themselves),
// blended over the target otherwise.
[[gnu::always_inline]] inline void WritePair(uint32_t* out, __m128i s, bool opaque, __m128i tint) {
    const __m128i zero = _mm_setzero_si128();
    if (opaque) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(s, zero));
        return;
    }
    const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out)), zero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), BlendPair(s, d, tint));
}

// Two pixels from their texels, each pixel's four as [a c b d] (top left, bottom left, top right,
// bottom right), and their weights [wx0 wx1 wy0 wy1] in 32-bit lanes; written to out[0] and out[1].
[[gnu::always_inline]] inline void DrawPair(const QuadTexels& t, __m128i tint, uint32_t* out, __m128i t0, __m128i t1,
                                            __m128i weights) {
    const __m128i zero = _mm_setzero_si128();
    const int alphas = 0x8888;  // the alpha byte of each texel in a byte mask
    if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(t0, t1), zero)) & alphas) == alphas)
        return;  // both clear all round
    const bool opaque = t.opaqueTint && (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(t0, t1), _mm_set1_epi8(-1))) &
                                         alphas) == alphas;
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(t0, _mm_shuffle_epi32(t0, 0)),
                                       _mm_cmpeq_epi32(t1, _mm_shuffle_epi32(t1, 0)));
    if (_mm_movemask_epi8(same) == 0xFFFF) {
        // Each pixel's four texels are one colour (the flat inside of a drawing, most of a
        // button): the bilinear mix of a colour with itself is that colour, to the bit.
        WritePair(out, _mm_unpacklo_epi8(_mm_unpacklo_epi32(t0, t1), zero), opaque, tint);
        return;
    }
    // [wx0 ×4, wx1 ×4] and [wy0 ×4, wy1 ×4] on 16-bit lanes.
    const __m128i w16 = _mm_packs_epi32(weights, weights);
    const __m128i twice = _mm_unpacklo_epi16(w16, w16);
    const __m128i wx = _mm_unpacklo_epi32(twice, twice), wy = _mm_unpackhi_epi32(twice, twice);
    // Both rows of each pixel across: [top0, bottom0] and [top1, bottom1]; then down.
    const __m128i across0 = Lerp16(_mm_unpacklo_epi8(t0, zero), _mm_unpackhi_epi8(t0, zero),
                                   _mm_shuffle_epi32(wx, _MM_SHUFFLE(1, 0, 1, 0)));
    const __m128i across1 = Lerp16(_mm_unpacklo_epi8(t1, zero), _mm_unpackhi_epi8(t1, zero),
                                   _mm_shuffle_epi32(wx, _MM_SHUFFLE(3, 2, 3, 2)));
    WritePair(out, Lerp16(_mm_unpacklo_epi64(across0, across1), _mm_unpackhi_epi64(across0, across1), wy), opaque,
              tint);
}

inline __m128i TexelsAsLanes(const Quad4& q) { return _mm_set_epi32(int(q.d), int(q.b), int(q.c), int(q.a)); }

// Pixels [x, end) of a row, any of whose texels may lie on the texture's edge (clamped there).
void DrawEdgePixels(const QuadTexels& t, __m128i tint, uint32_t* row, int x, int end, int32_t& fx, int32_t& fy,
                    int32_t dfx, int32_t dfy) {
    for (; x + 1 < end; x += 2, fx += 2 * dfx, fy += 2 * dfy) {
        const Quad4 p = TexelsAround(t, fx, fy);
        const Quad4 q = TexelsAround(t, fx + dfx, fy + dfy);
        DrawPair(t, tint, row + x, TexelsAsLanes(p), TexelsAsLanes(q),
                 _mm_set_epi32(int(q.wy), int(p.wy), int(q.wx), int(p.wx)));
    }
    if (x < end) {
        SmoothPixel<Bilinear, BlendOver>(t, row[x], fx, fy);
        fx += dfx;
        fy += dfy;
    }
}

// Pixels [x, end) of a row whose texels all lie inside the texture: 0 <= fx < texMaxX and the same
// for fy, so no position is clamped and each pixel's right and lower texels are its neighbours.
void DrawInnerPixels(const QuadTexels& t, __m128i tint, uint32_t* row, int x, int end, int32_t& fx, int32_t& fy,
                     int32_t dfx, int32_t dfy) {
    const size_t tw = size_t(t.tw);
    // [fx0 fx1 fy0 fy1], stepped two pixels at a time; their fractions are the weights.
    __m128i f = _mm_set_epi32(fy + dfy, fy, fx + dfx, fx);
    const __m128i step = _mm_set_epi32(2 * dfy, 2 * dfy, 2 * dfx, 2 * dfx);
    const __m128i fraction = _mm_set1_epi32(255);
    for (; x + 1 < end; x += 2, fx += 2 * dfx, fy += 2 * dfy, f = _mm_add_epi32(f, step)) {
        const uint32_t* p = t.px + size_t(fy >> 16) * tw + size_t(fx >> 16);
        const uint32_t* q = t.px + size_t((fy + dfy) >> 16) * tw + size_t((fx + dfx) >> 16);
        // [a b] over [c d] of each pixel, two texels a row: [a c b d].
        const __m128i t0 = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + tw)));
        const __m128i t1 = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)),
                                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + tw)));
        DrawPair(t, tint, row + x, t0, t1, _mm_and_si128(_mm_srli_epi32(f, 8), fraction));
    }
    if (x < end) {
        SmoothPixel<Bilinear, BlendOver>(t, row[x], fx, fy);
        fx += dfx;
        fy += dfy;
    }
}

inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The steps k in [0, n) at which 0 <= f + k·d < limit: [k0, k1), empty when k0 >= k1.
void StepsInside(int64_t f, int64_t d, int64_t limit, int n, int& k0, int& k1) {
    int64_t lo = 0, hi = n;
    if (d > 0) {
        lo = -FloorDiv(f, d);
        hi = FloorDiv(limit - 1 - f, d) + 1;
    } else if (d < 0) {
        lo = -FloorDiv(limit - 1 - f, -d);
        hi = FloorDiv(f, -d) + 1;
    } else if (f < 0 || f >= limit) {
        hi = 0;
    }
    k0 = int(std::clamp<int64_t>(lo, 0, n));
    k1 = int(std::clamp<int64_t>(hi, 0, n));
}

void DrawRowPairs(const QuadTexels& t, const QuadRow& r) {
    const __m128i tint = _mm_set_epi16(short(t.ta), short(t.tr), short(t.tg), short(t.tb), short(t.ta), short(t.tr),
                                       short(t.tg), short(t.tb));
    // The row's middle, where every texel lies inside the texture, takes the quick loads; its ends
    // clamp at the texture's edge.
    const int n = r.xe - r.xs;
    int kx0, kx1, ky0, ky1;
    StepsInside(r.fx, r.dfx, t.texMaxX, n, kx0, kx1);
    StepsInside(r.fy, r.dfy, t.texMaxY, n, ky0, ky1);
    int k0 = std::max(kx0, ky0), k1 = std::min(kx1, ky1);
    if (k0 >= k1) k0 = k1 = n;
    int32_t fx = r.fx, fy = r.fy;
    DrawEdgePixels(t, tint, r.row, r.xs, r.xs + k0, fx, fy, r.dfx, r.dfy);
    DrawInnerPixels(t, tint, r.row, r.xs + k0, r.xs + k1, fx, fy, r.dfx, r.dfy);
    DrawEdgePixels(t, tint, r.row, r.xs + k1, r.xe, fx, fy, r.dfx, r.dfy);
}
#endif
}  // namespace

void BlitQuadPortable(const PixelTarget& target, PixelBox clip, const Texture& texture, Rect src, const Vec2 c[4],
                      Color tint, bool smooth) {
    ForEachQuadRow(target, clip, texture, src, c, tint, smooth, [smooth](const QuadTexels& t, const QuadRow& r) {
        DrawRowPerPixel<BilinearPortable, BlendOverPortable>(t, r, smooth);
    });
}

void BlitQuad(const PixelTarget& target, PixelBox clip, const Texture& texture, Rect src, const Vec2 c[4], Color tint,
              bool smooth) {
#if defined(__SSE2__)
    ForEachQuadRow(target, clip, texture, src, c, tint, smooth, [smooth](const QuadTexels& t, const QuadRow& r) {
        if (smooth)
            DrawRowPairs(t, r);
        else
            DrawRowPerPixel<Bilinear, BlendOver>(t, r, false);
    });
#else
    BlitQuadPortable(target, clip, texture, src, c, tint, smooth);
#endif
}

void BlitTriangles(const PixelTarget& target, PixelBox clip, const Texture* texture, const SoftVertex* v,
                   int vertexCount, const int* indices, int indexCount, bool smooth) {
    clip.x0 = std::max(clip.x0, 0);
    clip.y0 = std::max(clip.y0, 0);
    clip.x1 = std::min(clip.x1, target.width);
    clip.y1 = std::min(clip.y1, target.height);
    const int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
    const uint32_t* px = texture ? texture->Pixels().data() : nullptr;
    const uint32_t white = 0xFFFFFFFFu;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        const int ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
        const SoftVertex* a = &v[ia];
        const SoftVertex* b = &v[ib];
        const SoftVertex* c = &v[ic];
        float area = (b->position.x - a->position.x) * (c->position.y - a->position.y) -
                     (b->position.y - a->position.y) * (c->position.x - a->position.x);
        if (std::fabs(area) < 1e-6f) continue;
        if (area < 0) {
            std::swap(b, c);
            area = -area;
        }
        const Vec2 A = a->position, B = b->position, C = c->position;
        // Rows are stepped from the triangle's own left edge (not the clip's), so a pixel comes out
        // the same under any clip.
        const int x0 = int(std::floor(std::min({A.x, B.x, C.x})));
        const int x1 = std::min(clip.x1, int(std::ceil(std::max({A.x, B.x, C.x}))));
        const int y0 = std::max(clip.y0, int(std::floor(std::min({A.y, B.y, C.y}))));
        const int y1 = std::min(clip.y1, int(std::ceil(std::max({A.y, B.y, C.y}))));
        if (std::max(x0, clip.x0) >= x1 || y0 >= y1) continue;
        const float inv = 1.0f / area;
        // Edge functions (the weights of a, b, c times the area) and their steps along x.
        const float e0dx = B.y - C.y, e1dx = C.y - A.y, e2dx = A.y - B.y;
        for (int y = y0; y < y1; ++y) {
            const float py = float(y) + 0.5f, pxf = float(x0) + 0.5f;
            float w0 = (C.x - B.x) * (py - B.y) - (C.y - B.y) * (pxf - B.x);
            float w1 = (A.x - C.x) * (py - C.y) - (A.y - C.y) * (pxf - C.x);
            float w2 = (B.x - A.x) * (py - A.y) - (B.y - A.y) * (pxf - A.x);
            uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch);
            for (int x = x0; x < x1; ++x, w0 += e0dx, w1 += e1dx, w2 += e2dx) {
                if (w0 < 0 || w1 < 0 || w2 < 0 || x < clip.x0) continue;
                const float l0 = w0 * inv, l1 = w1 * inv, l2 = w2 * inv;
                uint32_t s = white;
                if (px) {
                    const float fx = l0 * a->texel.x + l1 * b->texel.x + l2 * c->texel.x;
                    const float fy = l0 * a->texel.y + l1 * b->texel.y + l2 * c->texel.y;
                    if (smooth) {
                        const float gx = std::clamp(fx - 0.5f, 0.0f, float(tw - 1));
                        const float gy = std::clamp(fy - 0.5f, 0.0f, float(th - 1));
                        const int ix = int(gx), iy = int(gy);
                        const int ix1 = std::min(ix + 1, tw - 1), iy1 = std::min(iy + 1, th - 1);
                        s = Bilinear(Texel(px, tw, ix, iy), Texel(px, tw, ix1, iy), Texel(px, tw, ix, iy1),
                                     Texel(px, tw, ix1, iy1), uint32_t((gx - float(ix)) * 256),
                                     uint32_t((gy - float(iy)) * 256));
                    } else {
                        s = Texel(px, tw, std::clamp(int(fx), 0, tw - 1), std::clamp(int(fy), 0, th - 1));
                    }
                }
                const Color& ca = a->color;
                const Color& cb = b->color;
                const Color& cc = c->color;
                BlendOver(row[x], s, Factor(l0 * ca.r + l1 * cb.r + l2 * cc.r),
                          Factor(l0 * ca.g + l1 * cb.g + l2 * cc.g), Factor(l0 * ca.b + l1 * cb.b + l2 * cc.b),
                          Factor(l0 * ca.a + l1 * cb.a + l2 * cc.a));
            }
        }
    }
}

}  // namespace rv
