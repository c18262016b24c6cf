#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace rv {
namespace {
// Box2D aborts on values that are not numbers: they are refused with a log line.
bool Finite(const Rigidbody2D& rb, Vec2 v, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    RV_LOG_WARN("PHYSICS", "%s of \"%s\" is not a number; ignored", what, rb.gameObject().name().c_str());
    return false;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}
}  // namespace

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type_ == type) return;
    type_ = type;
    if (rt_.body) {
        rt_.body->SetType(ToB2(type));
        PhysicsWorld::Get().MassChanged(*this);
    }
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (rt_.body) rt_.body->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float kg) {
    mass_ = kg > 0 ? kg : mass_;
    if (rt_.body) PhysicsWorld::Get().MassChanged(*this);
}

void Rigidbody2D::SetDrag(float perSecond) {
    drag_ = perSecond;
    if (rt_.body) rt_.body->SetLinearDamping(perSecond);
}

void Rigidbody2D::SetAngularDrag(float perSecond) {
    angularDrag_ = perSecond;
    if (rt_.body) rt_.body->SetAngularDamping(perSecond);
}

Vec2 Rigidbody2D::velocity() const {
    if (!rt_.body) return velocity_;
    const b2Vec2 v = rt_.body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!Finite(*this, v, "velocity")) return;
    velocity_ = v;
    if (rt_.body) rt_.body->SetLinearVelocity({v.x, v.y});
    if (rt_.hasMove) rt_.savedVelocity = v;
}

float Rigidbody2D::angularVelocity() const {
    return rt_.body ? rt_.body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Finite(*this, {degreesPerSecond, 0}, "angular velocity")) return;
    angularVelocity_ = degreesPerSecond;
    if (rt_.body) rt_.body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    if (rt_.body) rt_.body->SetFixedRotation(freezeRotation());
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    const uint8_t bit = uint8_t(RigidbodyConstraints2D::FreezeRotation);
    SetConstraints(RigidbodyConstraints2D(freeze ? uint8_t(constraints_) | bit : uint8_t(constraints_) & ~bit));
}

void Rigidbody2D::SetContinuous(bool on) {
    continuous_ = on;
    if (rt_.body) rt_.body->SetBullet(on);
}

Vec2 Rigidbody2D::position() const {
    if (!rt_.body) return transform().position().xy();
    const b2Vec2 p = rt_.body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return rt_.body ? math::WrapDegrees(rt_.body->GetAngle() * kRad2Deg) : transform().rotation();
}

void Rigidbody2D::MovePosition(Vec2 worldPosition) {
    if (!Finite(*this, worldPosition, "move target")) return;
    rt_.hasMove = true;
    rt_.moveTarget = worldPosition;
}

void Rigidbody2D::MoveRotation(float degrees) {
    rt_.hasTurn = true;
    rt_.turnTarget = degrees;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!Finite(*this, force, "force")) return;
    if (!rt_.body && rt_.index >= 0) PhysicsWorld::Get().BuildPending();
    if (!rt_.body) return;
    if (mode == ForceMode2D::Impulse)
        rt_.body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        rt_.body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!rt_.body && rt_.index >= 0) PhysicsWorld::Get().BuildPending();
    if (!rt_.body) return;
    if (mode == ForceMode2D::Impulse)
        rt_.body->ApplyAngularImpulse(torque, true);
    else
        rt_.body->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::GetPointVelocity(Vec2 worldPoint) const {
    if (!rt_.body) return velocity_;
    const b2Vec2 v = rt_.body->GetLinearVelocityFromWorldPoint({worldPoint.x, worldPoint.y});
    return {v.x, v.y};
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Rigidbody2D::OnDisable() {
    // The body's motion is kept for when it comes back.
    if (rt_.body) {
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
    }
    PhysicsWorld::Get().Remove(*this);
}

void Rigidbody2D::OnDestroy() { PhysicsWorld::Get().Remove(*this); }

}  // namespace rv
