#pragma once
// On the sky backdrop of a game scene: stretches it over the whole width and the upper part of the
// view, and tells where the horizon line is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rovanta {

class BackgroundController : public rv::ComponentT<BackgroundController> {
public:
    /// The horizon line, from the main camera on each call: only its y (about 61 % of the view
    /// height above the bottom of the view) is meant.
    static rv::Vec3 GetHorizonLinePosition();

    /// Scale (W, H − H ÷ 2.8): a 1 × 1 unit backdrop with its pivot at its top edge covers the upper
    /// 64 % of the view; placed at (W ÷ 2, H).
    void Start() override;
    /// Fits again when the view changes shape (a resized window, a turned phone).
    void Update() override;
    int ExecutionOrder() const override { return -100; }

private:
    void Fit();
    rv::Vec2 fittedView_{};
};

}  // namespace rovanta
