#pragma once
// Straight-alpha images laid 1:1 over 32-bit pixels, with no tint: most of what a software frame
// draws. The result is what SDL's surface blitter gives for a blended copy with white colour and
// full alpha modulation on x86, byte for byte, so that moving a draw here changes no screenshot.
#include <SDL.h>

#include <cstdint>

namespace rv {

/// Lays `w` x `h` 0xAARRGGBB source pixels over as many target pixels (0xAARRGGBB or 0xXXRRGGBB;
/// the top byte is written in both). Pitches count pixels. A clear source pixel leaves the target as
/// it is, an opaque one replaces it; the rest mix per channel as (s*a >> 8) + (d*(255-a) >> 8), the
/// alpha byte as (a*255 >> 8) + (dA*(255-a) >> 8). Four pixels at a time where SSE2 is there.
void BlendRows(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h);
/// BlendRows one pixel at a time in plain integer code: what builds without SSE2 draw with, and the
/// reference the SSE2 path matches byte for byte.
void BlendRowsPortable(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h);

/// SDL_BlitSurface of `srcRect` of `src` (all of it when null) at `dstRect`'s corner of `dst`, for a
/// blended copy with no colour or alpha modulation, cut to the source and to `dst`'s clip as SDL
/// cuts it. False (and nothing drawn) when the formats are not ones BlendRows reads and writes
/// (ARGB8888 onto ARGB8888 or RGB888) or a surface must be locked: the caller asks SDL then.
bool BlendBlit(SDL_Surface* src, const SDL_Rect* srcRect, SDL_Surface* dst, const SDL_Rect* dstRect);

}  // namespace rv
