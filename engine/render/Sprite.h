#pragma once
// A sprite: a rectangle of a texture, a pivot and a size in world units.
//
// The world size comes from pixels per unit (rect size / pixelsPerUnit), or from an explicit
// worldSize that does not depend on the raster at all. Sprites loaded from the build's PNGs get their
// pixels per unit from the drawing's own size, so rasterizing a drawing larger or smaller changes its
// sharpness, never its size in the game.
//
//   SpritePtr s = Sprites::Load("Main Scene/soundSettingsButton");   // build/assets/Main Scene/soundSettingsButton.png
//   SpritePtr t = Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0}, 100);   // bottom-centre pivot
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace rv {

class Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
public:
    /// The part of `texture` in pixels (x, y: lower-left corner, y up from the image's bottom row),
    /// a pivot in 0..1 of the rect ((0.5, 0.5) the centre, (0, 0) the lower-left corner) and
    /// texture pixels per world unit. An empty rect means the whole texture. nullptr without texture.
    static SpritePtr Create(TexturePtr texture, Rect rect = {}, Vec2 pivot = {0.5f, 0.5f},
                            float pixelsPerUnit = 100.0f);
    /// As Create, with a world size (units) that overrides rect / pixelsPerUnit.
    static SpritePtr CreateSized(TexturePtr texture, Vec2 worldSize, Rect rect = {}, Vec2 pivot = {0.5f, 0.5f});

    const TexturePtr& texture() const { return texture_; }
    /// Source rectangle in texture pixels (y up from the image's bottom row).
    Rect rect() const { return rect_; }
    /// Pivot in 0..1 of the rect, from its lower-left corner.
    Vec2 pivot() const { return pivot_; }
    /// Texture pixels per world unit along x (y follows from the world size).
    float pixelsPerUnit() const { return worldSize_.x > 0 ? rect_.w / worldSize_.x : 0; }
    /// Size in world units at scale 1.
    Vec2 worldSize() const { return worldSize_; }
    /// The rect in world units around the pivot at scale 1: lower-left corner and size.
    Rect LocalBounds() const {
        return {-pivot_.x * worldSize_.x, -pivot_.y * worldSize_.y, worldSize_.x, worldSize_.y};
    }
    /// The path it was loaded by ("" for sprites made in code).
    const std::string& name() const { return name_; }

    Sprite(TexturePtr texture, Rect rect, Vec2 pivot, Vec2 worldSize, std::string name = {});

private:
    TexturePtr texture_;
    Rect rect_;
    Vec2 pivot_;
    Vec2 worldSize_;
    std::string name_;
};

/// What the rasterizer writes beside a sprite's PNG: the drawing's own size in design pixels, how
/// many of those make one world unit, and the pivot. Lines are "key values..."; unknown keys are
/// skipped, and so are values out of range (one log line each).
struct SpriteInfo {
    Vec2 designSize;  // 0: the raster size
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
};
constexpr float kMaxSidecarPixels = 16384;
constexpr size_t kMaxSidecarBytes = 4096;
/// Reads a sidecar's text; `path` names the sprite in log lines.
SpriteInfo ParseSpriteSidecar(std::string_view text, const std::string& path);

/// Sprites by path relative to the asset root, without extension, cached by path.
class Sprites {
public:
    /// "Main Scene/soundSettingsButton" loads <asset root>/Main Scene/soundSettingsButton.png and its
    /// .sprite sidecar (pivot, pixels per unit; written by the rasterizer). Missing, unreadable or
    /// outside the asset root: nullptr and one log line per path.
    static SpritePtr Load(const std::string& path);
    /// Already in the cache (no file access).
    static bool IsLoaded(const std::string& path);
    /// Empties the cache (tests; sprites still held elsewhere stay valid).
    static void Clear();
};

}  // namespace rv
