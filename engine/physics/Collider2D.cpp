#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace rv {

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    for (b2Fixture* f : rt_.fixtures) f->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    friction_ = friction;
    for (b2Fixture* f : rt_.fixtures) f->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : rt_.fixtures) f->SetRestitution(bounciness);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (rt_.needsBuild) PhysicsWorld::Get().BuildPending();
    return rt_.host;
}

Rect Collider2D::bounds() const {
    if (rt_.needsBuild) PhysicsWorld::Get().BuildPending();
    if (rt_.fixtures.empty()) return {};
    float x0 = b2_maxFloat, y0 = b2_maxFloat, x1 = -b2_maxFloat, y1 = -b2_maxFloat;
    const b2Transform& xf = rt_.body->GetTransform();
    for (b2Fixture* f : rt_.fixtures)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB a;
            f->GetShape()->ComputeAABB(&a, xf, i);
            x0 = std::min(x0, a.lowerBound.x);
            y0 = std::min(y0, a.lowerBound.y);
            x1 = std::max(x1, a.upperBound.x);
            y1 = std::max(y1, a.upperBound.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (rt_.needsBuild) PhysicsWorld::Get().BuildPending();
    for (b2Fixture* f : rt_.fixtures)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

void Collider2D::SetEventTarget(GameObject* target) { eventTarget_ = target; }

GameObject& Collider2D::eventTarget() const {
    GameObject* t = eventTarget_.Get();
    return t ? *t : gameObject();
}

void Collider2D::ShapeChanged() {
    if (rt_.index >= 0) PhysicsWorld::Get().ShapeChanged(*this);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Collider2D::OnDisable() { PhysicsWorld::Get().Remove(*this); }

void Collider2D::OnDestroy() { PhysicsWorld::Get().Remove(*this); }

void Collider2D::RemapReferences(const CloneMap& map) { eventTarget_ = map.Remap(eventTarget_); }

}  // namespace rv
