#pragma once
// A UI image: a sprite (or a plain colour without one) filling its rectangle, optionally keeping the
// sprite's aspect, optionally filled only in part (a bar from one side, or a clock sweep for timers
// and the gift wheel).
//
//   auto& img = go.AddComponent<Image>(Sprites::Load("Icons/soundIcon"));
//   img.SetNativeSize();                 // the drawing's own size in canvas units
//   img.raycastTarget = false;           // a picture that lets touches through
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace rv {

enum class ImageFill : uint8_t {
    None,        // the whole image
    Horizontal,  // a bar growing from the left (origin 0) or the right (origin 1)
    Vertical,    // a bar growing from the bottom (origin 0) or the top (origin 1)
    Radial360,   // a sweep about the centre starting at the bottom (0), right (1), top (2), left (3)
};

/// Widths of a sliced image's fixed edges, in canvas units of the drawing at its native size.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Image : public ComponentT<Image, Graphic> {
public:
    Image() = default;
    explicit Image(SpritePtr s, Color c = Color::White()) : sprite(std::move(s)) { color = c; }

    /// Null: the rectangle is filled with the colour.
    SpritePtr sprite;
    /// Draws the sprite as large as fits the rectangle at its own aspect, placed by the pivot.
    bool preserveAspect = false;
    /// Nine-slice drawing: corners keep their size, edges and middle stretch (a rounded panel of any
    /// size). Zero: the whole sprite stretches. Not combined with fills.
    SliceBorder border;
    ImageFill fillMethod = ImageFill::None;
    /// 0..1 of the image shown when filled.
    float fillAmount = 1;
    /// Where a fill starts (see ImageFill).
    int fillOrigin = 0;
    /// Radial fills sweep clockwise (else counter-clockwise).
    bool fillClockwise = true;

    /// Canvas units per world unit of a sprite: a sprite 1.28 units wide is 128 units on the canvas.
    static constexpr float kCanvasUnitsPerWorldUnit = 100;

    /// The sprite's own size in canvas units (0, 0 without a sprite).
    Vec2 NativeSize() const;
    /// Sizes the rectangle to NativeSize (nothing without a sprite).
    void SetNativeSize();
    void DrawUi(Renderer& renderer, float inheritedAlpha) override;

private:
    void DrawSliced(Renderer& renderer, Rect local, Color tint) const;
};

}  // namespace rv
