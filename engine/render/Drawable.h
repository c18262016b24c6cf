#pragma once
// The base of components the world pass draws (sprites, meshes, particles): where they sort and how
// they draw themselves through a camera. Drawing never advances anything; motion happens in Update.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SortingLayer.h"

namespace rv {

class Camera;
class Renderer;

/// How world units map to the pixels of a render target for one camera (y up in both).
struct WorldView {
    Vec2 center;              // world point at the middle of the target
    float pixelsPerUnit = 1;  // target pixels per world unit
    Vec2 targetSize;          // pixels
    /// For `camera` onto a target of w × h pixels.
    static WorldView Of(const Camera& camera, int width, int height);
    Vec2 ToPixels(Vec2 world) const {
        return {(world.x - center.x) * pixelsPerUnit + targetSize.x * 0.5f,
                (world.y - center.y) * pixelsPerUnit + targetSize.y * 0.5f};
    }
    /// The visible world rectangle (units).
    Rect Visible() const {
        const float w = targetSize.x / pixelsPerUnit, h = targetSize.y / pixelsPerUnit;
        return {center.x - w * 0.5f, center.y - h * 0.5f, w, h};
    }
};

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
    /// Draws into the renderer through the view of the camera. Called by the world pass.
    virtual void Draw(Renderer& renderer, const WorldView& view) const = 0;

protected:
    Drawable() = default;
    Drawable(const Drawable&) = default;
};

}  // namespace rv
