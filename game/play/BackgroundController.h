#pragma once
// On the sky backdrop of a game scene: stretches it over the whole width and the upper part of the
// view, and tells where the horizon line is.
#include "engine/core/Math.h"
#include "game/play/ViewFitter.h"

namespace rovanta {

class BackgroundController : public rv::ComponentT<BackgroundController, ViewFitter> {
public:
    /// The horizon line, from the main camera on each call: only its y (about 61 % of the view
    /// height above the bottom of the view) is meant.
    static rv::Vec3 GetHorizonLinePosition();

private:
    /// Scale (W, H − H ÷ 2.8): a 1 × 1 unit backdrop with its pivot at its top edge covers the upper
    /// 64 % of the view; placed at (W ÷ 2, H).
    void Fit(rv::Vec2 view) override;
};

}  // namespace rovanta
