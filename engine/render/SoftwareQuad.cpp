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

#if defined(__SSE2__)
// The bilinear sums of the packed 32-bit lanes below, on 16-bit lanes, four channels at once:
// a*(256-w) + b*w never passes 65280, so each lane gives exactly what the packed lanes give.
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
#else
// a + (b - a) * w / 256 on the two 8-bit lanes of 0x00XX00YY words.
inline uint32_t LerpLanes(uint32_t a, uint32_t b, uint32_t w) { return ((a * (256 - w) + b * w) >> 8) & 0x00FF00FFu; }

inline uint32_t Bilinear(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t wx, uint32_t wy) {
    const uint32_t rb = LerpLanes(LerpLanes(a & 0x00FF00FFu, b & 0x00FF00FFu, wx),
                                  LerpLanes(c & 0x00FF00FFu, d & 0x00FF00FFu, wx), wy);
    const uint32_t ga = LerpLanes(LerpLanes((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, wx),
                                  LerpLanes((c >> 8) & 0x00FF00FFu, (d >> 8) & 0x00FF00FFu, wx), wy);
    return rb | ga << 8;
}
#endif

// A 0xAARRGGBB texel tinted by 0..256 factors and blended over a 0xAARRGGBB pixel.
#if defined(__SSE2__)
// As below on 16-bit lanes: every product and sum stays under 65536, so the lanes give exactly the
// packed result.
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
inline void BlendOver(uint32_t& dst, uint32_t s, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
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
#endif

inline uint32_t Factor(float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); }
}  // namespace

void BlitQuad(const PixelTarget& target, PixelBox clip, const Texture& texture, Rect src, const Vec2 c[4], Color tint,
              bool smooth) {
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

    const uint32_t tr = uint32_t(std::lround(math::Clamp01(tint.r) * 256));
    const uint32_t tg = uint32_t(std::lround(math::Clamp01(tint.g) * 256));
    const uint32_t tb = uint32_t(std::lround(math::Clamp01(tint.b) * 256));
    const uint32_t ta = uint32_t(std::lround(math::Clamp01(tint.a) * 256));
    const bool opaqueTint = tr == 256 && tg == 256 && tb == 256 && ta == 256;
    const uint32_t* px = texture.Pixels().data();
    // Texel coordinates: x from the texture's left, y from its top row (v = 0 is the rect's bottom).
    const float sx0 = src.x, sy0 = float(th) - src.y;
    const float half = smooth ? 0.5f : 0.0f;  // bilinear weights are taken between texel centres
    const int32_t texMaxX = (tw - 1) << 16, texMaxY = (th - 1) << 16;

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
        const int32_t dfx = int32_t(iux * src.w * 65536.0f), dfy = int32_t(-ivx * src.h * 65536.0f);
        int32_t fx = int32_t((sx0 + us * src.w - half) * 65536.0f) + (xs - xn) * dfx;
        int32_t fy = int32_t((sy0 - vs * src.h - half) * 65536.0f) + (xs - xn) * dfy;
        uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch);
        for (int x = xs; x < xe; ++x, fx += dfx, fy += dfy) {
            const int32_t cx = std::clamp(fx, 0, texMaxX), cy = std::clamp(fy, 0, texMaxY);
            const int ix = cx >> 16, iy = cy >> 16;
            uint32_t s, all, any;
            if (smooth) {
                const int ix1 = std::min(ix + 1, tw - 1), iy1 = std::min(iy + 1, th - 1);
                const uint32_t a = Texel(px, tw, ix, iy), b = Texel(px, tw, ix1, iy);
                const uint32_t c = Texel(px, tw, ix, iy1), d = Texel(px, tw, ix1, iy1);
                all = a & b & c & d;
                any = a | b | c | d;
                // Clear all round: nothing to blend (the blend of a clear texel leaves the pixel).
                if ((any >> 24) == 0) continue;
                s = Bilinear(a, b, c, d, uint32_t(cx >> 8) & 255, uint32_t(cy >> 8) & 255);
            } else {
                s = Texel(px, tw, ix, iy);
                all = any = s;
            }
            // Opaque all round and untinted: the blend gives the texel itself, so write it.
            if (opaqueTint && (all >> 24) == 255)
                row[x] = 0xFF000000u | s;
            else
                BlendOver(row[x], s, tr, tg, tb, ta);
        }
    }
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
