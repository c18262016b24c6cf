#pragma once
// The orthographic camera of a world scene. Its object's position is the centre of the view; the view
// is 2 × orthographicSize world units high and as wide as the screen's aspect makes it.
// Screen pixels have y up from the bottom-left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rv {

class Camera : public ComponentT<Camera> {
public:
    /// Half the view height in world units.
    float orthographicSize = 5;
    /// Cleared to this before the world is drawn.
    Color backgroundColor = Color::Hex(0x87CEEB);

    /// The tag that makes a camera the main one.
    static constexpr const char* kMainTag = "MainCamera";
    /// The camera tagged kMainTag (or the first active camera) of the current world.
    static Camera* Main();

    /// Visible width and height in world units for the current screen.
    Vec2 ViewSize() const;
    Vec3 ScreenToWorldPoint(Vec2 pixels) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rv
