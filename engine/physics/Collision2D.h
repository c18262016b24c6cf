#pragma once
// What a solid contact hands to OnCollisionEnter2D / OnCollisionExit2D of each of the two objects.
// The pointers are good for the callback only (raw pointers live for one frame at most).
#include <array>

#include "engine/core/Math.h"

namespace rv {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// One point of a contact, in world units.
struct ContactPoint2D {
    Vec2 point;
    /// Unit normal pointing from the other collider towards this object.
    Vec2 normal;
    /// Negative when the shapes overlap, in world units.
    float separation = 0;
};

struct Collision2D {
    /// The other object's collider.
    Collider2D* collider = nullptr;
    /// The other object (the one its collider reports to).
    GameObject* gameObject = nullptr;
    /// The other object's rigidbody, or nullptr for a collider without one.
    Rigidbody2D* rigidbody = nullptr;
    /// This object's collider that was touched.
    Collider2D* ownCollider = nullptr;
    /// The other's velocity minus this one's at the first touch, world units per second.
    Vec2 relativeVelocity;
    /// Up to two points (0 for two edges, which touch without an area).
    int contactCount = 0;
    std::array<ContactPoint2D, 2> contacts{};

    /// The normal of the first point (pointing from the other collider towards this object).
    Vec2 normal() const { return contacts[0].normal; }
    /// The first point (or the middle of the overlap when there is none), world units.
    Vec2 point() const { return contacts[0].point; }
};

}  // namespace rv
