#pragma once
// The one physics world of the process, over Box2D: the bodies of enabled rigidbodies and
// colliders, their sync with the objects' transforms, the fixed step, and the contact calls it
// queues for after the step. Components register themselves; game code uses Physics2D and the
// components, not this class.
//
// One step:
//   1. bodies, shapes and springs enabled since the last step are made; bodies whose transform
//      code has moved are teleported there; shapes whose scale changed are rebuilt;
//   2. the Box2D step (no sleeping: a body at rest still notices what moves into it);
//   3. dynamic and moving kinematic bodies write their pose back to their transforms;
//   4. touching pairs are gathered (Box2D's contacts plus the world's own overlap tests for pairs
//      of non-dynamic bodies, which Box2D never reports), compared with the last step, and the
//      enter and exit calls queued; DispatchEvents then delivers them to both objects.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class b2Body;
class b2World;

namespace rv {

class Collider2D;
class ContactTracker;
class Rigidbody2D;
class SpringJoint2D;

class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Settings --------------------------------------------------------------------------
    /// World units per second squared (default (0, -9.81)).
    Vec2 gravity() const;
    void SetGravity(Vec2 g);
    /// The layers that `layer` collides with, one bit per layer.
    uint32_t LayerCollisionMask(int layer) const;
    /// Sets one row of the matrix; the columns follow, so the matrix stays symmetric.
    void SetLayerCollisionMask(int layer, uint32_t mask);
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    /// Whether ray casts and overlap queries see triggers (default true).
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    /// Gravity, the layer matrix and query settings back to their defaults.
    void ResetSettings();

    // --- Frame -----------------------------------------------------------------------------
    /// Makes pending bodies and moves bodies to transforms that code changed (queries call it).
    void SyncTransforms();
    /// One fixed step of dt seconds; contact calls are queued, not delivered.
    void Step(float dt);
    /// Delivers the queued contact calls to the components of both objects of each pair.
    void DispatchEvents();
    /// True only while Box2D is inside its step.
    bool IsStepping() const { return stepping_; }
    /// Makes the bodies and shapes of components enabled since the last step (done by every step
    /// and query; a rigidbody calls it before its first push).
    void BuildPending();
    /// Bodies in the Box2D world (each rigidbody has one; each static collider one of its own;
    /// the world's own anchor for springs is not counted).
    int BodyCount();
    /// The Box2D world underneath, for the module's own parts.
    b2World& box2d() { return *world_; }

    // --- Registration (the components call these) ------------------------------------------
    void Add(Rigidbody2D& rb);
    void Remove(Rigidbody2D& rb);
    /// Mass or body type changed: the mass is set again.
    void MassChanged(Rigidbody2D& rb);
    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    /// Shape settings changed: rebuilt before the next step or query.
    void ShapeChanged(Collider2D& c);
    void Add(SpringJoint2D& j);
    void Remove(SpringJoint2D& j);
    /// Spring settings changed: the joint forms again before the next step or query.
    void JointChanged(SpringJoint2D& j);
    /// Layers and shared rigidbody allow the two to touch.
    bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
    const std::vector<Collider2D*>& colliders() const { return colliders_; }
    /// When a collider came into the world, as a rising number (orders pairs and query results).
    static uint32_t CreationOrder(const Collider2D& c);

private:
    PhysicsWorld();
    class Filter;
    class JointListener;
    void Flush();
    void CreateBody(Rigidbody2D& rb);
    Rigidbody2D* FindHost(const Collider2D& c) const;
    void Build(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    void ApplyMass(Rigidbody2D& rb);
    void ApplyPendingMass();
    bool ShapeSignatureChanged(Collider2D& c) const;
    void Teleport(b2Body& body, Vec2 to, float degrees, Vec2 moved);
    void WriteBack(Rigidbody2D& rb);
    void CreateJoint(SpringJoint2D& j);
    void DestroyJoint(SpringJoint2D& j);
    void TuneSprings(Rigidbody2D& rb);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<ContactTracker> tracker_;
    std::unique_ptr<JointListener> jointListener_;
    std::vector<SpringJoint2D*> joints_;
    b2Body* anchorBody_ = nullptr;  // holds springs that hang from a point of the world
    bool jointsPending_ = false;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    uint32_t layerMasks_[32];
    bool queriesHitTriggers_ = true;
    bool dirty_ = false;         // something waits to be built
    bool hostsChanged_ = false;  // a rigidbody came or went: colliders look for theirs again
    bool refilterAll_ = false;   // the layer matrix changed
    bool massDirty_ = false;
    bool stepping_ = false;
    uint32_t nextSerial_ = 1;
    double lastStepTime_ = 0;  // game seconds at the last step
};

}  // namespace rv
