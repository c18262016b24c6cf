#pragma once
// One hit of a ray cast. The pointers are good until objects are next removed (end of frame).
#include "engine/core/Math.h"

namespace rv {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    /// The object the collider reports to.
    GameObject* gameObject = nullptr;
    /// The collider's rigidbody, nullptr for a collider without one.
    Rigidbody2D* rigidbody = nullptr;
    /// Where the ray meets the surface, world units.
    Vec2 point;
    /// Unit surface normal at the point (facing the ray; -direction when the ray starts inside).
    Vec2 normal;
    /// From the origin to the point, world units.
    float distance = 0;
    /// distance as a fraction of the cast distance, 0..1.
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace rv
