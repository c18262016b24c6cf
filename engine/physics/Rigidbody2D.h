#pragma once
// A body the physics world moves: dynamic (gravity, forces, contacts), kinematic (moved by its
// velocity or by code, pushes dynamic bodies) or static. Colliders on its object and on descendants
// without a rigidbody of their own are its shapes. The body is made when the component is enabled
// and removed when it is disabled or destroyed; a copy made by Instantiate gets its own.
//
// Each physics step the body takes the object's transform when code moved it (a teleport), and
// after the step the object's transform takes the body's position and rotation.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace rv {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class ForceMode2D {
    Force,    // kg * world units per second squared, applied over the step
    Impulse,  // kg * world units per second, an instant change of momentum
};

/// Degrees of freedom locked by the world; combine with |.
enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return RigidbodyConstraints2D(uint8_t(a) | uint8_t(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D c) {
    return (uint8_t(set) & uint8_t(c)) == uint8_t(c);
}

class Rigidbody2D final : public ComponentT<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(RigidbodyType2D type) : type_(type) {}

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    /// Kinematic when true, dynamic when false.
    void SetIsKinematic(bool kinematic);

    /// Multiplies the world's gravity for this body (0: floats).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// Mass in kilograms, whatever the size of the shapes (default 1). Dynamic bodies only.
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear damping per second (0: none).
    float drag() const { return drag_; }
    void SetDrag(float perSecond);
    /// Angular damping per second.
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float perSecond);

    /// World units per second.
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D c);
    bool freezeRotation() const { return HasConstraint(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);
    /// Swept collision against other bodies, for fast small bodies (costs more).
    bool continuous() const { return continuous_; }
    void SetContinuous(bool on);

    /// The body's position in world units (the transform's before the body exists).
    Vec2 position() const;
    /// The body's rotation in degrees, [0, 360).
    float rotation() const;
    /// Moves the body to a world position over the next physics step, pushing what is in the way
    /// (meant for kinematic bodies; the velocity is kept). A move longer than 1.8 units in one
    /// step (90 units a second) is a teleport.
    void MovePosition(Vec2 worldPosition);
    /// Turns the body to a world rotation in degrees over the next physics step (a turn of more
    /// than 81 degrees in one step is a jump).
    void MoveRotation(float degrees);
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// kg * units^2 / s^2 (Force) or its impulse; counter-clockwise positive.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// The velocity of the body at a world point, world units per second.
    Vec2 GetPointVelocity(Vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    // What the world keeps for a live body; a copy starts without one.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        b2Body* body = nullptr;
        int index = -1;  // place in the world's list, -1 when not registered
        Vec2 lastPos;    // transform pose as the world last left it
        float lastRot = 0;
        Vec2 movedByCode;   // transform writes since the last step, world units
        Vec2 codeVelocity;  // those writes over the last step, world units per second
        bool hasMove = false, hasTurn = false;
        Vec2 moveTarget;
        float turnTarget = 0;
        Vec2 savedVelocity;      // the body's own velocity while a move takes its place
        float savedAngular = 0;  // radians per second
        bool massDirty = false;
        bool warnedPose = false;  // logged once that the transform is not a number
    };

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    Vec2 velocity_;              // kept while there is no body
    float angularVelocity_ = 0;  // degrees per second, kept while there is no body
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    bool continuous_ = false;
    Runtime rt_;
};

}  // namespace rv
