#pragma once
// A rectangle collider: size in the object's local units around the offset.
#include "engine/physics/Collider2D.h"

namespace rv {

class BoxCollider2D final : public ComponentT<BoxCollider2D, Collider2D> {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : size_(size) { SetOffset(offset); }

    /// Width and height in local units (default 1 x 1).
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

protected:
    void BuildShapes(ShapeSink& sink) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace rv
