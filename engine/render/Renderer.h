#pragma once
// The 2D drawing API, in pixels of the render target with y up from its bottom-left corner.
//
// A frame is drawn by DrawFrame: begin (clear), every registered draw pass in its order, end. The engine's
// world pass (order kWorldDrawOrder) draws sprites, meshes and particles through the main camera by
// sorting layer and order; the UI registers its canvases' pass after it (kCanvasDrawOrder).
//
//   int id = AddDrawPass(kCanvasDrawOrder, "ui", [](Renderer& r, World& w) {
//       r.DrawSprite(sprite.get(), {100, 80}, {64, 64});                 // pixels, pivot from the sprite
//       r.PushClip({0, 0, 300, 200}); ... r.PopClip();                   // a scroll view's window
//   });
//   RemoveDrawPass(id);
//
// The software renderer keeps its target from one frame to the next: it gathers a frame's calls and
// at its end draws only the boxes where they differ from the frame before (FrameDiff.h), which is
// what a frame that changed little costs. The pixels are the same as a frame drawn whole.
//
// Headless runs have no renderer unless a screenshot is asked for; then an offscreen software
// renderer draws the last frame. The backends live in *Sdl*.cpp; no engine header includes SDL.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace rv {

class World;

/// One corner of a triangle: pixels (y up), colour multiplied with the texture, texture coordinates
/// in 0..1 over the whole texture with (0, 0) its lower-left corner.
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    /// The renderer drawing now (set by DrawFrame and by the backends), or nullptr.
    static Renderer* Current();

    // --- Target -----------------------------------------------------------------------------
    /// Render target size in pixels (the drawable size of the window: high-DPI aware).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// Fills the whole target (clip ignored).
    virtual void Clear(Color color) = 0;
    /// RGBA bytes of the target, rows top to bottom (as a PNG). False when the target cannot be read.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba) = 0;
    /// The pixel at (x, y), y up; transparent black outside or unreadable (tests).
    Color PixelAt(int x, int y);
    /// Writes the target as PNG. False on failure (logged).
    virtual bool SavePng(const std::string& path) = 0;

    // --- Frames ------------------------------------------------------------------------------
    /// Starts a frame over `background` (DrawFrame calls it). Drawing calls until EndFrame may be
    /// gathered and drawn at EndFrame; a renderer that does not keep its target just clears it.
    virtual void BeginFrame(Color background) { Clear(background); }
    /// Ends the frame begun by BeginFrame: when it returns, the frame is in the target.
    virtual void EndFrame() {}
    /// The next frame is drawn whole (the target was resized or lost its pixels).
    virtual void RedrawAll() {}
    /// Pixels the last frame drew: the whole target for a renderer that draws every frame whole.
    virtual long PixelsDrawn() const { return long(Width()) * long(Height()); }
    /// Resized or mirrored copies of images the last frame had to make (0 for a renderer that makes none).
    virtual long CopiesMade() const { return 0; }

    // --- Drawing (pixels, y up) ---------------------------------------------------------------
    /// The rect `src` of a texture (texture pixels, y up; empty: all of it) mapped onto four corners
    /// given in the order lower-left, lower-right, upper-right, upper-left of the source, tinted.
    /// A null texture fills the quad with the tint.
    virtual void DrawQuad(const Texture* texture, Rect src, const Vec2 corners[4], Color tint) = 0;
    /// A texture rect as a rectangle of `size` pixels whose pivot (0..1 of the size) sits at
    /// `position`, rotated by `rotation` degrees counter-clockwise about the pivot, optionally flipped.
    void DrawTexture(const Texture* texture, Rect src, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f},
                     float rotation = 0, Color tint = Color::White(), bool flipX = false, bool flipY = false);
    /// A sprite at `position` (its pivot), `size` pixels (0, 0: its texture rect's pixel size).
    /// A null sprite draws nothing.
    void DrawSprite(const Sprite* sprite, Vec2 position, Vec2 size = {}, float rotation = 0,
                    Color tint = Color::White(), bool flipX = false, bool flipY = false);
    /// Indexed triangles (three indices each); a null texture draws vertex colours only.
    virtual void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    /// A filled rectangle (x, y: lower-left corner, pixels), blended by the colour's alpha.
    virtual void FillRect(Rect rect, Color color) = 0;

    // --- Clipping ----------------------------------------------------------------------------
    /// Limits drawing to `rect` (pixels, y up) within the current clip, until the matching PopClip.
    void PushClip(Rect rect);
    void PopClip();
    /// The clip in force, or the whole target.
    Rect CurrentClip() const;
    /// Clips pushed and not yet popped.
    int ClipDepth() const { return int(clips_.size()); }

    // --- Figures -----------------------------------------------------------------------------
    /// Quads and triangle batches sent since the last Clear.
    int DrawCount() const { return drawCount_; }

protected:
    /// Sets the backend's clip (nullptr: none). Pixels, y up.
    virtual void ApplyClip(const Rect* rect) = 0;
    int drawCount_ = 0;

private:
    std::vector<Rect> clips_;
};

// --- Draw passes ---------------------------------------------------------------------------------
using DrawPass = std::function<void(Renderer&, World&)>;
/// The world (sprites, meshes, particles through the main camera).
inline constexpr int kWorldDrawOrder = 0;
/// Screen-space canvases, above the world.
inline constexpr int kCanvasDrawOrder = 1000;

/// Adds a pass run by every DrawFrame in ascending order (equal orders: first added first).
/// Returns an id for RemoveDrawPass. Passes are added and removed between frames, not while drawing.
int AddDrawPass(int order, std::string name, DrawPass pass);
void RemoveDrawPass(int id);
/// Begins a frame over the main camera's background (black without a camera), runs the passes and
/// ends the frame.
void DrawFrame(Renderer& renderer, World& world);

}  // namespace rv
