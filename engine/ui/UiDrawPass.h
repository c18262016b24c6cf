#pragma once
// Draws the canvases after the world: each in sort order (overlay canvases last), each tree parents
// first and siblings in order, group opacity multiplied down, RectMask windows clipped.
namespace rv {

class Renderer;
class World;

class UiDrawPass {
public:
    /// Registers the pass with the renderer (kCanvasDrawOrder). Once per process; Uninstall undoes it.
    static void Install();
    static void Uninstall();
    /// Lays out and draws every canvas now.
    static void Draw(Renderer& renderer, World& world);
};

}  // namespace rv
