#include "engine/physics/BoxCollider2D.h"

namespace rv {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    const Vec2 h = size_ * 0.5f, o = offset();
    const Vec2 corners[4] = {{o.x - h.x, o.y - h.y},
                             {o.x + h.x, o.y - h.y},
                             {o.x + h.x, o.y + h.y},
                             {o.x - h.x, o.y + h.y}};
    sink.Polygon(corners, 4);
}

}  // namespace rv
