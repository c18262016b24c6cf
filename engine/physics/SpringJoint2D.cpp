#include "engine/physics/SpringJoint2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace rv {

void SpringJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connected_ = body;
    Rebuild();
}

void SpringJoint2D::SetAnchor(Vec2 local) {
    anchor_ = local;
    Rebuild();
}

void SpringJoint2D::SetConnectedAnchor(Vec2 point) {
    connectedAnchor_ = point;
    Rebuild();
}

void SpringJoint2D::SetDistance(float worldUnits) {
    distance_ = worldUnits;
    Rebuild();
}

void SpringJoint2D::SetFrequency(float hertz) {
    frequency_ = hertz < 0 ? 0 : hertz;
    Rebuild();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
    dampingRatio_ = ratio < 0 ? 0 : ratio;
    Rebuild();
}

void SpringJoint2D::Rebuild() {
    if (rt_.index >= 0) PhysicsWorld::Get().JointChanged(*this);
}

void SpringJoint2D::OnEnable() { PhysicsWorld::Get().Add(*this); }

void SpringJoint2D::OnDisable() { PhysicsWorld::Get().Remove(*this); }

void SpringJoint2D::OnDestroy() { PhysicsWorld::Get().Remove(*this); }

void SpringJoint2D::RemapReferences(const CloneMap& map) { connected_ = map.Remap(connected_); }

}  // namespace rv
