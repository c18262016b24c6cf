#pragma once
// Draws a sprite at its object's transform: pivot at the position, world size from the sprite, then
// scaled, rotated and flipped; tinted by colour (alpha included).
//
//   auto& sr = go.AddComponent<SpriteRenderer>(Sprites::Load("Demo/coin"));
//   sr.sortingLayer = SortingLayer::Foreground; sr.sortingOrder = 2; sr.color.a = 0.5f;
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace rv {

class SpriteRenderer : public ComponentT<SpriteRenderer, Drawable> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr s) : sprite(std::move(s)) {}

    /// Null draws nothing.
    SpritePtr sprite;
    /// Multiplied with the sprite's pixels.
    Color color = Color::White();
    /// Mirrored about the pivot.
    bool flipX = false, flipY = false;

    /// World-space box of the drawn sprite (units); empty at the position without a sprite.
    Rect GetBounds() const override;
    void Draw(Renderer& renderer, const WorldView& view) const override;
    /// The four corners in world units: lower-left, lower-right, upper-right, upper-left of the sprite.
    void WorldCorners(Vec2 out[4]) const;
};

}  // namespace rv
