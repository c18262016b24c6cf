#pragma once
// The SDL backends of Renderer: the software renderer (a window's own surface, or one in memory)
// and SDL_Renderer with a GPU. Only the platform layer and tests include this; SDL types are named,
// never included.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;

namespace rv {

/// The software renderer drawing into `window`'s own surface. nullptr (logged) when the window has none.
std::unique_ptr<Renderer> MakeWindowSoftwareRenderer(SDL_Window* window);
/// A software renderer into a memory surface of width × height pixels, with readable pixels.
/// Needs no video subsystem. nullptr (logged) on failure. Without `alpha` its pixels have no alpha,
/// as a window's have.
std::unique_ptr<Renderer> MakeOffscreenRenderer(int width, int height, bool alpha = true);
/// A renderer drawing through `renderer` (one with a GPU: every frame is drawn whole); with `owned`
/// it destroys it when it goes.
std::unique_ptr<Renderer> MakeSdlRenderer(SDL_Renderer* renderer, bool owned);
/// The SDL renderer behind `r` (nullptr when it is not an SDL_Renderer one).
SDL_Renderer* SdlHandleOf(Renderer& r);
/// Shows the frame drawn on `r` in its window: the software renderer sends only the boxes that
/// changed since the last present (nothing when nothing did), any other presents as usual.
void PresentFrame(Renderer& r);
/// Forgets every GPU copy made on `r` (after the device was reset), so textures upload again.
void InvalidateGpuCopies(Renderer& r);

/// Frees a texture's GPU copy if the renderer that made it still exists (Texture's destructor).
void ReleaseGpuCopy(Texture::GpuCopy& copy);

// --- For the backends ------------------------------------------------------------------------
/// `r` becomes Renderer::Current() while it lives (the newest one wins); call both from its life.
void AddLiveRenderer(Renderer* r);
void RemoveLiveRenderer(Renderer* r);
/// Writes what ReadPixels gives as a PNG file. False on failure (logged).
bool SavePngOf(Renderer& r, const std::string& path);
/// Presents `r` if it is the software renderer; false otherwise.
bool PresentSoftwareFrame(Renderer& r);

}  // namespace rv
