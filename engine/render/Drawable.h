#pragma once
// The base of components the world pass draws (sprites, meshes, particles): where they sort and how
// they draw themselves through a camera. Drawing never advances anything; motion happens in Update.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SortingLayer.h"

namespace rv {

class Camera;
class Renderer;

class Drawable : public Component {
public:
    SortingLayer sortingLayer = SortingLayer::Default;
    /// Higher draws on top within the layer.
    int sortingOrder = 0;

    /// Sets the layer by name ("Foreground"); an unknown name logs once and keeps the layer.
    void SetSortingLayer(std::string_view name);
    /// The drawn area in world units (axis-aligned, after position, rotation and scale); empty
    /// (w = h = 0 at the position) when nothing is drawn.
    virtual Rect GetBounds() const = 0;
    /// Draws through `camera` into the renderer (pixels). Called by the world pass.
    virtual void Draw(Renderer& renderer, const Camera& camera) const = 0;

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
};

}  // namespace rv
