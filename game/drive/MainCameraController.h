#pragma once
// On the main camera of a game scene: shifts the camera so that the left edge of the view is at
// world x = 0, so every position of the scene is measured from that edge whatever the screen's shape.
// It moves again when the view changes width, so the left edge stays at x = 0 and the vehicle in
// sight. First of the scene: the course is laid from the left edge this sets.
#include "engine/core/Math.h"
#include "game/play/ViewFitter.h"

namespace rovanta {

class MainCameraController : public rv::ComponentT<MainCameraController, ViewFitter> {
private:
    /// Moves the camera to (W ÷ 2, its y, its z).
    void Fit(rv::Vec2 view) override;
};

}  // namespace rovanta
