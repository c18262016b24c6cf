#pragma once
// The SDL_Renderer backend of Renderer (used by the window and by offscreen drawing). Only the
// platform layer and tests include this; SDL types are named, never included.
#include <memory>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace rv {

/// A renderer drawing through `renderer`; with `owned` it destroys it (and `surface`, if any) when
/// it goes. It becomes Renderer::Current() while it lives (the newest one wins).
std::unique_ptr<Renderer> MakeSdlRenderer(SDL_Renderer* renderer, bool owned, SDL_Surface* surface = nullptr);
/// A software renderer into a memory surface of width × height pixels, with readable pixels.
/// Needs no video subsystem. nullptr (logged) on failure.
std::unique_ptr<Renderer> MakeOffscreenRenderer(int width, int height);
/// The SDL renderer behind `r` (nullptr when it is not an SDL one).
SDL_Renderer* SdlHandleOf(Renderer& r);
/// Shows the frame drawn on `r` in its window: a software renderer sends only the boxes that changed
/// since the last present (nothing when nothing did), any other presents as usual.
void PresentFrame(Renderer& r);
/// Forgets every GPU copy made on `r` (after the device was reset), so textures upload again.
void InvalidateGpuCopies(Renderer& r);

/// Frees a texture's GPU copy if the renderer that made it still exists (Texture's destructor).
void ReleaseGpuCopy(Texture::GpuCopy& copy);

}  // namespace rv
