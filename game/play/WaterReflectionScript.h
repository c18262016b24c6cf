#pragma once
// Gives a sprite a faint upside-down copy of itself below it, as on water. The copy is an object of
// its own ("reflectedSprite") that follows the source every frame.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace rovanta {

class WaterReflectionScript : public rv::ComponentT<WaterReflectionScript> {
public:
    /// Opacity of the copy.
    static constexpr float kReflectionAlpha = 0.1f;

    /// The source sprite's pivot is at its bottom edge (the copy then starts right at it).
    bool isBottomPivot = false;
    /// World units added to the copy's x, and taken off its y.
    float offsetX = 0, offsetY = 0;

    rv::Handle<rv::SpriteRenderer> originalSR;
    rv::Handle<rv::GameObject> reflectedSprite;
    rv::Handle<rv::SpriteRenderer> reflectedSR;
    /// How far below the source the copy stands (its rendered height unless the pivot is at the bottom).
    float deltaY = 0;
    rv::Vec3 lastPos{};

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace rovanta
