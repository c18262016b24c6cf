#pragma once
// A spring between this object's rigidbody and another one (or a fixed point of the world): it
// pulls the two anchors towards `distance` apart, oscillating at `frequency` and calmed by the
// damping ratio. The joint forms once both bodies are in the world and forms again when a body
// that left comes back. A copy made by Instantiate links the copies of the bodies it linked.
// Soft bodies are rings of small bodies held together by these.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"

class b2Joint;

namespace rv {

class SpringJoint2D final : public ComponentT<SpringJoint2D> {
public:
    SpringJoint2D() = default;
    explicit SpringJoint2D(Rigidbody2D* connected) : connected_(connected) {}

    /// The other body, or nullptr to hang from the world point connectedAnchor().
    Rigidbody2D* connectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody2D* body);
    /// Where the spring holds this object, in its local units (default its origin).
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 local);
    /// Where it holds the other body, in that object's local units; a world point without one.
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vec2 point);
    /// Rest length in world units. Until set, the distance between the anchors when the joint forms.
    float distance() const { return distance_; }
    void SetDistance(float worldUnits);
    /// Oscillations per second (default 2); 0 makes a rigid rod.
    float frequency() const { return frequency_; }
    void SetFrequency(float hertz);
    /// 0 bounces for ever, 1 settles without overshoot (default 0.3).
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float ratio);
    /// The joint is in the world now.
    bool IsConnected() const { return rt_.joint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class PhysicsWorld;
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        b2Joint* joint = nullptr;
        int index = -1;
        bool warned = false;  // logged once that there is no rigidbody to hold
    };
    void Rebuild();

    Handle<Rigidbody2D> connected_;
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    float distance_ = -1;  // below 0: measured when the joint forms
    float frequency_ = 2;
    float dampingRatio_ = 0.3f;
    Runtime rt_;
};

}  // namespace rv
