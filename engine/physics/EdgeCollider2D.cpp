#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rv {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
    if (points_.size() < 2) {
        RV_LOG_WARN("PHYSICS", "edge collider on \"%s\" has %zu points; it needs two", gameObject().name().c_str(),
                    points_.size());
        return;
    }
    const Vec2 o = offset();
    for (size_t i = 0; i + 1 < points_.size(); ++i) sink.Edge(points_[i] + o, points_[i + 1] + o);
}

}  // namespace rv
