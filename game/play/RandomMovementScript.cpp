/*
 * Moves a sprite in passes across the view. ResetMovement starts a pass by choosing sprite and
 * speed and by placing the object at its start edge; Update then moves it until the arrival test
 * holds, waits out the pause and resets again. The edges depend on the rendered width, so the
 * choice of sprite affects where a pass starts and ends.
 */
#include "game/play/RandomMovementScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Utilities.h"
#include "game/play/BackgroundController.h"

namespace rovanta {

namespace {
// The skyline is one drawing repeated: it counts five drawings wide.
constexpr float kDowntownRepeats = 5;
}  // namespace

float RandomMovementScript::RenderedWidth() const {
    const rv::SpriteRenderer* r = sr.Get();
    // Covers calls made before Start has filled sr.
    if (!r) r = gameObject().GetComponent<rv::SpriteRenderer>();
    return r ? r->GetBounds().w : 0;
}

float RandomMovementScript::GetDowntownWidth() const { return kDowntownRepeats * RenderedWidth(); }

float RandomMovementScript::EdgeWidth() const { return isDowntownBackground ? GetDowntownWidth() : RenderedWidth(); }

float RandomMovementScript::GetEdgeRightPosition() const {
    // In a view 20 wide, a sprite 4 wide with offset 0.1 runs between x = −2.1 and x = 22.1.
    return Utilities::GetScreenSize().x + EdgeWidth() * 0.5f + leftRightOffesetX;
}

float RandomMovementScript::GetEdgeLeftPosition() const { return -EdgeWidth() * 0.5f - leftRightOffesetX; }

void RandomMovementScript::Start() {
    sr = gameObject().GetComponent<rv::SpriteRenderer>();
    // Comes before ResetMovement, which keeps this height when isFixedY is set and draws another
    // one otherwise.
    if (alignWithHorizon) {
        const rv::Vec3 p = transform().position();
        transform().SetPosition({p.x, BackgroundController::GetHorizonLinePosition().y + alignWithHorizonOffsetY, p.z});
    }
    ResetMovement();
}

void RandomMovementScript::UpdateRandomSpriteIfNeeded() {
    const int count = int(randomSprites.size());
    if (count < 2) return;
    int index = rv::random::Range(0, count);
    // A repeat moves on to the next sprite, wrapping at the end: with 3 sprites, a second 2
    // becomes 0. As the last index starts at 0, the first pass does not show sprite 0.
    if (index == lastRandomSpriteIndex) index = (index + 1) % count;
    if (rv::SpriteRenderer* r = sr.Get()) r->sprite = randomSprites[size_t(index)];
    lastRandomSpriteIndex = index;
}

void RandomMovementScript::ResetMovement() {
    // The sprite comes first, because the destination is computed from its bounds.
    UpdateRandomSpriteIfNeeded();
    currentSpeed = rv::random::Range(minSpeed, maxSpeed);
    moveDst = GenerateNewMoveDestination();
    delay = 0;
}

rv::Vec3 RandomMovementScript::GenerateNewMoveDestination() {
    const rv::Vec3 p = transform().position();
    const float w = Utilities::GetScreenSize().x;
    bool right;
    if (isAllowTwoDirectionsMovement) {
        // A rightward pass ends beyond the right edge, so the next goes left; a leftward one ends
        // at a negative x, so the next goes right.
        right = p.x < w;
        if (isSpriteFlippable)
            if (rv::SpriteRenderer* r = sr.Get()) r->flipX = right ? !isRightSpriteDirection : isRightSpriteDirection;
    } else {
        right = isRightSpriteDirection;
    }
    const float start = right ? GetEdgeLeftPosition() : GetEdgeRightPosition();
    const float end = right ? GetEdgeRightPosition() : GetEdgeLeftPosition();
    float y = p.y;
    if (!isFixedY) {
        // Each pass crosses at a new height: in the sky above the horizon, or between the road
        // and the horizon for things on the ground.
        const float horizon = BackgroundController::GetHorizonLinePosition().y;
        const rv::SpriteRenderer* r = sr.Get();
        const float h = r ? r->GetBounds().h : 0;
        y = isSkySprite ? rv::random::Range(horizon + h, Utilities::GetScreenSize().y)
                        : rv::random::Range(Utilities::hopperStartPos.y, horizon);
    }
    // The object jumps to the start edge, wherever it stood before.
    transform().SetPosition({start, y, p.z});
    isCurrentRightMovement = right;
    return {end, y, 0};
}

bool RandomMovementScript::CheckIfFinishedToDestination() const {
    // Ties go to the even tenth (the default rounding mode).
    const float x = std::nearbyint(transform().position().x * 10.0f);
    // Rounding lets a pass end up to about 0.05 units early: heading right for 22.1, x = 22.06
    // already counts as arrived.
    const float dst = std::nearbyint(moveDst.x * 10.0f);
    return isCurrentRightMovement ? x >= dst : x <= dst;
}

void RandomMovementScript::UpdateRandomPositionX() {
    const float half = EdgeWidth() * 0.5f;
    const rv::Vec3 p = transform().position();
    transform().SetPosition({rv::random::Range(-half, half), p.y, p.z});
}

void RandomMovementScript::Update() {
    // This also halts the pause between passes, not just the movement.
    if (Utilities::currentGameState == GameStateGameOver && isStopMovingOnGameOver) return;
    if (isRandomXOnNewGame && Utilities::currentGameState == GameStateNewGame) UpdateRandomPositionX();
    if (!CheckIfFinishedToDestination()) {
        if (speedEqualToHopper) currentSpeed = Utilities::state.course.currentHopperSpeed;
        const float d = currentSpeed * rv::Time::DeltaTime();
        transform().Translate({isCurrentRightMovement ? d : -d, 0, 0});
        return;
    }
    // Time adds up only after arrival; with no pause set, the next pass starts in the frame that
    // finds the object arrived.
    delay += rv::Time::DeltaTime();
    if (delay >= delayAppearence) ResetMovement();
}

}  // namespace rovanta
