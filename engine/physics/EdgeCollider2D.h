#pragma once
// An open line of segments (ground, walls), solid from both sides. Two edges never touch each other.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace rv {

class EdgeCollider2D final : public ComponentT<EdgeCollider2D, Collider2D> {
public:
    EdgeCollider2D() = default;
    explicit EdgeCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}

    /// The corners of the line in local units, offset added (default a unit segment along x).
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace rv
