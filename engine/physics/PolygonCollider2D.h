#pragma once
// A simple polygon collider (convex or not, either winding). Convex outlines of up to eight
// corners are one shape; others are cut into triangles.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace rv {

class PolygonCollider2D final : public ComponentT<PolygonCollider2D, Collider2D> {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}

    /// The outline in local units, offset added (default a unit square).
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace rv
