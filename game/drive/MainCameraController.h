#pragma once
// On the main camera of a game scene: shifts the camera so that the left edge of the view is at
// world x = 0, so every position of the scene is measured from that edge whatever the screen's shape.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rovanta {

class MainCameraController : public rv::ComponentT<MainCameraController> {
public:
    /// Moves the camera to (W ÷ 2, its y, its z).
    void Start() override;
    /// Moves it again when the view changes width (a resized window, a turned phone), so the left
    /// edge stays at x = 0 and the vehicle in sight.
    void Update() override;
    /// First of the scene: the course is laid from the left edge this sets.
    int ExecutionOrder() const override { return -100; }

private:
    void Fit();
    rv::Vec2 fittedView_{};
};

}  // namespace rovanta
