#pragma once
// The base of components that fit their object to the view: once at scene start, and again in the
// first frame the view has another size (a resized window, a turned phone). A component names only
// what it fits: `class Sun : public rv::ComponentT<Sun, ViewFitter>` with its own Fit.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rovanta {

class ViewFitter : public rv::Component {
public:
    void Start() final;
    void Update() final;
    /// With the camera and the backdrop, before anything reads the view.
    int ExecutionOrder() const override { return -100; }

protected:
    /// Fits the object to a view of this size (world units: W, H).
    virtual void Fit(rv::Vec2 view) = 0;

private:
    rv::Vec2 fittedView_{};
};

}  // namespace rovanta
