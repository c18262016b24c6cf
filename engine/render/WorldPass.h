#pragma once
// The world draw pass: every active Drawable through the main camera, by sorting layer and order.
namespace rv {
class Renderer;
class World;
/// Registered first by the pass list (order kWorldDrawOrder). Draws nothing without a camera.
void DrawWorldPass(Renderer& renderer, World& world);
}  // namespace rv
