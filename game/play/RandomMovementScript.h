#pragma once
// Sends a backdrop sprite across the screen again and again, from beyond one edge to beyond the
// other, at a random speed, with an optional pause between passes, an optional change of sprite per
// pass and an optional change of direction. Also moves the wide skyline of the drive course, which
// the course driver re-places at every new game.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace rovanta {

/// How a mover moves, set where the scene adds it, in one expression:
///   go.AddComponent<RandomMovementScript>(RandomMovementSettings{.minSpeed = 0.4f, .maxSpeed = 0.9f});
struct RandomMovementSettings {
    /// Range of the speed drawn for each pass, world units per second.
    float minSpeed = 1, maxSpeed = 1;
    /// Move at the drive course's scroll speed, read every frame, instead of the drawn speed.
    bool speedEqualToHopper = false;
    /// Passes go both ways: from the right edge leftwards when standing at or beyond the right
    /// edge of the view, else rightwards.
    bool isAllowTwoDirectionsMovement = true;
    /// With two directions, mirror the sprite to face the way it moves.
    bool isSpriteFlippable = true;
    /// The unmirrored sprite faces right; with one direction only, the object moves right (true).
    bool isRightSpriteDirection = true;
    /// Keep the height; otherwise each pass starts at a newly drawn height.
    bool isFixedY = false;
    /// Heights drawn above the horizon (sky) rather than between the road and the horizon.
    bool isSkySprite = true;
    /// Seconds of pause after a pass.
    float delayAppearence = 0;
    /// On scene start, stand at the horizon line plus alignWithHorizonOffsetY (world units).
    bool alignWithHorizon = false;
    float alignWithHorizonOffsetY = 0;
    /// Stand still during a game over.
    bool isStopMovingOnGameOver = false;
    /// While a new game is requested, re-place at a random x every frame.
    bool isRandomXOnNewGame = false;
    /// The wide skyline: edges and random placement count 5 × its rendered width.
    bool isDowntownBackground = false;
    /// World units beyond the screen edges at which passes start and end.
    float leftRightOffesetX = 0.1f;
    /// With two or more, each pass shows one of them (never the same twice in a row).
    std::vector<rv::SpritePtr> randomSprites{};
};

class RandomMovementScript : public rv::ComponentT<RandomMovementScript>, public RandomMovementSettings {
public:
    RandomMovementScript() = default;
    explicit RandomMovementScript(const RandomMovementSettings& settings) : RandomMovementSettings(settings) {}

    // --- Run time ---
    rv::Handle<rv::SpriteRenderer> sr;
    float currentSpeed = 0;
    rv::Vec3 moveDst{};
    bool isCurrentRightMovement = true;
    float delay = 0;
    int lastRandomSpriteIndex = 0;

    /// Puts the object at a random x in ±half its (skyline) width; the pass under way goes on.
    void UpdateRandomPositionX();
    /// Start a pass: sprite, speed, start edge and destination.
    void ResetMovement();
    /// x beyond the right edge / left edge of the view at which the object is wholly outside it.
    float GetEdgeRightPosition() const;
    float GetEdgeLeftPosition() const;
    /// 5 × the rendered width.
    float GetDowntownWidth() const;
    /// The arrival test, on x taken to the nearest tenth.
    bool CheckIfFinishedToDestination() const;

    void Start() override;
    void Update() override;
    /// After the camera, before the course driver (whose new game re-places the skyline).
    int ExecutionOrder() const override { return -50; }

private:
    float RenderedWidth() const;
    float EdgeWidth() const;
    void UpdateRandomSpriteIfNeeded();
    rv::Vec3 GenerateNewMoveDestination();
};

}  // namespace rovanta
