#pragma once
// Keeps its object at a fixed share of the view's width and height (0, 0 the bottom-left corner),
// placed again whenever the view changes shape: for pieces of the sky that must keep their own
// proportions where the backdrop under them is stretched, such as the sun.
#include "engine/core/Math.h"
#include "game/play/ViewFitter.h"

namespace rovanta {

class ViewAnchor : public rv::ComponentT<ViewAnchor, ViewFitter> {
public:
    ViewAnchor() = default;
    ViewAnchor(rv::Vec2 share, float edgeGap) : share(share), edgeGap(edgeGap) {}

    /// Where the object stands, as shares of W and H.
    rv::Vec2 share{0.5f, 0.5f};
    /// Its centre keeps at least this far from the view's left and right edges (world units), so a
    /// narrow view does not cut it.
    float edgeGap = 0;

private:
    void Fit(rv::Vec2 view) override;
};

}  // namespace rovanta
