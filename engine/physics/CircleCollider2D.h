#pragma once
// A circle collider. Under a non-uniform scale it stays a circle, of the larger scaled radius.
#include "engine/physics/Collider2D.h"

namespace rv {

class CircleCollider2D final : public ComponentT<CircleCollider2D, Collider2D> {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius, Vec2 offset = {}) : radius_(radius) { SetOffset(offset); }

    /// Local units (default 0.5).
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace rv
