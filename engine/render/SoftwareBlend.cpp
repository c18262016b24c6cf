#include "engine/render/SoftwareBlend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rv {
namespace {

// One source pixel over one target pixel. Each product is floored on its own before the two are
// added, as SDL's x86 blitter does; the sum never passes 254, so the packed lanes cannot carry.
inline uint32_t BlendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t ia = 255 - a;
    const uint32_t rb = ((((s & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu) +
                        ((((d & 0x00FF00FFu) * ia) >> 8) & 0x00FF00FFu);
    const uint32_t g = ((((s >> 8) & 255) * a) >> 8) + ((((d >> 8) & 255) * ia) >> 8);
    const uint32_t alpha = ((a * 255) >> 8) + (((d >> 24) * ia) >> 8);
    return alpha << 24 | g << 8 | rb;
}

inline void BlendRowPortable(const uint32_t* src, uint32_t* dst, int w) {
    for (int x = 0; x < w; ++x) dst[x] = BlendPixel(src[x], dst[x]);
}

#if defined(__SSE2__)
// Two pixels' channels on 16-bit lanes: each lane times its factor, floored, plus the target's.
inline __m128i MixLanes(__m128i s, __m128i d, __m128i alphaLaneFull) {
    // Each pixel's alpha on all four of its lanes; the alpha lane itself is scaled by 255.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i ia = _mm_xor_si128(a, _mm_set1_epi16(255));
    const __m128i sa = _mm_or_si128(a, alphaLaneFull);
    // Products stay under 65536, so the low 16 bits shifted logically are the exact floors.
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, sa), 8), _mm_srli_epi16(_mm_mullo_epi16(d, ia), 8));
}

void BlendRowSse2(const uint32_t* src, uint32_t* dst, int w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i alphaLaneFull = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i sa = _mm_and_si128(s, alphaMask);
        const __m128i clear = _mm_cmpeq_epi32(sa, zero);
        const int clearBits = _mm_movemask_ps(_mm_castsi128_ps(clear));
        if (clearBits == 0xF) continue;  // four clear pixels: nothing to draw
        const __m128i solid = _mm_cmpeq_epi32(sa, alphaMask);
        __m128i* out = reinterpret_cast<__m128i*>(dst + x);
        if (_mm_movemask_ps(_mm_castsi128_ps(solid)) == 0xF) {  // four opaque pixels: a copy
            _mm_storeu_si128(out, s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = MixLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), alphaLaneFull);
        const __m128i hi = MixLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), alphaLaneFull);
        const __m128i mixed = _mm_packus_epi16(lo, hi);
        // Clear pixels keep the target and opaque ones take the source exactly (the sums above
        // would be a step short of either).
        const __m128i kept = _mm_or_si128(_mm_and_si128(solid, s), _mm_andnot_si128(solid, mixed));
        _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, kept)));
    }
    BlendRowPortable(src + x, dst + x, w - x);
}
#endif

// One axis of a copy: the span [at, at + len) cut to [lo, lo + size), the other side's start moved by
// what is cut from the front.
inline void CutSpan(int& at, int& len, int& other, int lo, int size) {
    if (const int cut = lo - at; cut > 0) {
        len -= cut;
        at += cut;
        other += cut;
    }
    len = std::min(len, lo + size - at);
}

}  // namespace

void BlendRowsPortable(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h) {
    for (int y = 0; y < h; ++y) BlendRowPortable(src + ptrdiff_t(y) * srcPitch, dst + ptrdiff_t(y) * dstPitch, w);
}

void BlendRows(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h) {
#if defined(__SSE2__)
    for (int y = 0; y < h; ++y) BlendRowSse2(src + ptrdiff_t(y) * srcPitch, dst + ptrdiff_t(y) * dstPitch, w);
#else
    BlendRowsPortable(src, srcPitch, dst, dstPitch, w, h);
#endif
}

bool BlendBlit(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect) {
    if (!src || !dst || !src->pixels || !dst->pixels) return false;
    const Uint32 to = dst->format->format;
    if (src->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        (to != SDL_PIXELFORMAT_ARGB8888 && to != SDL_PIXELFORMAT_RGB888))
        return false;
    if (SDL_MUSTLOCK(src) || SDL_MUSTLOCK(dst) || SDL_HasColorKey(src)) return false;
    if (src->pitch % 4 != 0 || dst->pitch % 4 != 0) return false;

    // Cut to the source, moving the corner with it, then to the target's clip, as SDL does.
    int sx = 0, sy = 0, w = src->w, h = src->h;
    int dx = dstRect ? dstRect->x : 0, dy = dstRect ? dstRect->y : 0;
    if (srcRect) {
        sx = srcRect->x, w = srcRect->w, sy = srcRect->y, h = srcRect->h;
        CutSpan(sx, w, dx, 0, src->w);
        CutSpan(sy, h, dy, 0, src->h);
    }
    const SDL_Rect& clip = dst->clip_rect;
    CutSpan(dx, w, sx, clip.x, clip.w);
    CutSpan(dy, h, sy, clip.y, clip.h);
    if (w <= 0 || h <= 0) return true;

    const int sp = src->pitch / 4, dp = dst->pitch / 4;
    const auto* from = static_cast<const uint32_t*>(src->pixels) + ptrdiff_t(sy) * sp + sx;
    auto* into = static_cast<uint32_t*>(dst->pixels) + ptrdiff_t(dy) * dp + dx;
    BlendRows(from, sp, into, dp, w, h);
    return true;
}

}  // namespace rv
