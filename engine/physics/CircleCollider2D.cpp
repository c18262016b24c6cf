#include "engine/physics/CircleCollider2D.h"

namespace rv {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const { sink.Circle(offset(), radius_); }

}  // namespace rv
