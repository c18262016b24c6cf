#pragma once
// Inside the physics module only: which pairs of colliders touch after each step, and the enter
// and exit calls that follow from the change since the step before. Box2D's contacts give the pairs
// with a dynamic body; the tracker tests the pairs of non-dynamic bodies itself (triggers, and
// kinematic bodies against anything), since Box2D never makes contacts for those.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"

namespace rv {

class Collider2D;
class PhysicsWorld;

class ContactTracker final : public b2ContactListener {
public:
    /// Box2D calls it inside the step: only the velocities at first touch are noted here.
    void BeginContact(b2Contact* contact) override;
    /// Before the Box2D step.
    void BeginStep() { begins_.clear(); }
    /// After the Box2D step: gathers touching pairs and queues calls for those that began or ended.
    void Collect(b2World& world, const PhysicsWorld& physics);
    /// Delivers the queued calls, A's side then B's, pair by pair in creation order.
    void Dispatch();
    /// The collider left the world: its pairs go, without exit calls.
    void Forget(const Collider2D& c);
    /// Pairs touching after the last step.
    size_t TouchingPairs() const { return previous_.size(); }

private:
    struct Pair {
        uint32_t a = 0, b = 0;  // serials, a < b
        Collider2D* ca = nullptr;
        Collider2D* cb = nullptr;
        b2Contact* contact = nullptr;  // Box2D's, or nullptr for a pair tested here
        b2Fixture* fa = nullptr;
        b2Fixture* fb = nullptr;
        int32 ia = 0, ib = 0;  // child shapes (edges of a chain)
        bool trigger = false;
    };
    enum class Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        Kind kind = Kind::TriggerEnter;
        Handle<Collider2D> a, b;
        Vec2 normalAB;  // from a towards b
        Vec2 points[2];
        float separations[2] = {0, 0};
        int count = 0;
        Vec2 relVelBA;  // b's velocity minus a's
    };
    struct Begin {
        b2Contact* contact;
        Vec2 relVelBA;  // fixture B's velocity minus fixture A's
    };
    class OverlapQuery;
    // One shape of a body Box2D makes no contacts for, as the tree holds it.
    struct StillShape {
        const Collider2D* collider;
        const b2Body* body;
        b2AABB box;  // the tree's loose box
        int layer;
    };
    /// Gathers the shapes of non-dynamic bodies by layer, and the triggers and kinematic colliders
    /// that look for partners among them (in the world's order).
    void GatherStillShapes(const b2World& world, const PhysicsWorld& physics);
    /// Whether a search of the tree for the shape could find a partner among them on `layers`.
    bool MayMeetStillShape(uint32_t layers, const Collider2D& c, const b2Fixture& f, int32 child) const;

    void AddPair(Collider2D* c1, b2Fixture* f1, int32 i1, Collider2D* c2, b2Fixture* f2, int32 i2, b2Contact* contact);
    void QueueBegin(const Pair& p);
    void QueueEnd(const Pair& p);
    void Deliver(const Event& e, bool toA);

    std::vector<Pair> previous_, current_;
    std::vector<Event> events_;
    std::vector<Begin> begins_;
    std::vector<Collider2D*> seekers_;
    std::vector<StillShape> gathered_;
    std::vector<StillShape> still_;  // by layer, each layer's from stillStart_[layer]
    uint32_t stillStart_[33] = {};
    uint32_t stillLayers_ = 0;  // a bit for each layer that has one
    bool dispatching_ = false;
};

}  // namespace rv
