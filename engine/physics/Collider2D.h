#pragma once
// The base of the shapes the physics world knows. A collider belongs to the rigidbody on its object
// or its nearest ancestor; with none it is static, with a static body of its own that follows the
// object when code moves it. Shapes follow the object's world transform, scale included, and are
// rebuilt when the scale (or the place under the rigidbody) changes.
//
// A trigger reports overlaps (OnTriggerEnter2D / Exit) with anything, whatever moves the two, and
// pushes nothing. A solid collider reports contacts (OnCollisionEnter2D / Exit) when one of the two
// is on a dynamic or kinematic rigidbody; two static shapes resting against each other say nothing.
// Both objects get the calls, after the physics step. Colliders on one rigidbody never touch, and
// the parts of one object (shapes on an object and on its descendants, or reporting to the same
// object) never report to each other.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace rv {

class Rigidbody2D;

class Collider2D : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The shape's centre relative to the object, in the object's local units.
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    /// Coulomb friction, 0 (ice) .. 1 (default 0.4).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    /// Restitution, 0 (no bounce) .. 1 (elastic).
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    /// The rigidbody this collider moves with, or nullptr when static (also before its object is active).
    Rigidbody2D* attachedRigidbody() const;
    /// World-space box around the shapes as the world last placed them (empty before).
    Rect bounds() const;
    /// The world point lies inside a shape (edges contain no points).
    bool OverlapPoint(Vec2 worldPoint) const;
    /// Sends this collider's contact calls to `target` instead of its own object (the points of a
    /// soft body report to their owner). nullptr: back to its own object.
    void SetEventTarget(GameObject* target);
    /// The object that receives this collider's contact calls.
    GameObject& eventTarget() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    explicit Collider2D(Vec2 offset) : offset_(offset) {}

    /// Receives a collider's shapes in its object's local units.
    class ShapeSink {
    public:
        virtual ~ShapeSink() = default;
        /// A convex polygon of 3..8 points in local units.
        virtual void Polygon(const Vec2* points, int count) = 0;
        virtual void Circle(Vec2 centre, float radius) = 0;
        /// A two-sided segment.
        virtual void Edge(Vec2 a, Vec2 b) = 0;
    };
    /// Emits the collider's shapes in local units, offset included.
    virtual void BuildShapes(ShapeSink& sink) const = 0;
    /// Asks the world to rebuild the shapes before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class FixtureBuilder;
    // What the world keeps for a collider in it; a copy starts without any.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        b2Body* body = nullptr;     // the body holding the fixtures
        b2Body* ownBody = nullptr;  // its own static body when it has no rigidbody
        Rigidbody2D* host = nullptr;
        std::vector<b2Fixture*> fixtures;
        int index = -1;       // place in the world's list, -1 when not registered
        uint32_t serial = 0;  // creation order in the world, orders contact pairs
        bool needsBuild = false;
        int layer = 0;
        Vec2 scale{1, 1};  // world scale the shapes were built for
        Vec3 relPose;      // x, y, degrees of the object relative to its rigidbody's
        Vec2 lastPos;      // own body: transform pose as the world last left it
        float lastRot = 0;
        Vec2 movedByCode;
        Vec2 codeVelocity;
        bool warnedPose = false;  // logged once that the transform is not a number
    };

    bool isTrigger_ = false;
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    Handle<GameObject> eventTarget_;
    Runtime rt_;
};

}  // namespace rv
