#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <bit>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace rv {
namespace {

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// The velocity of a collider's body at a world point, with the motion that code gave it over the
// step (a static obstacle scrolled by code moves, though Box2D sees it still).
Vec2 VelocityAt(const Collider2D& c, b2Vec2 point, const b2Body* body, Vec2 codeVelocity) {
    const b2Vec2 v = body->GetLinearVelocityFromWorldPoint(point);
    return Vec2{v.x, v.y} + codeVelocity;
}

// A solid contact of two shapes the world tested itself (Box2D has no contact for them; the
// shapes are single: no chains). Returns the point count; the normal points from A to B.
int Manifold(const b2Fixture* fa, const b2Fixture* fb, b2WorldManifold& wm) {
    const b2Shape* sa = fa->GetShape();
    const b2Shape* sb = fb->GetShape();
    const b2Transform& xa = fa->GetBody()->GetTransform();
    const b2Transform& xb = fb->GetBody()->GetTransform();
    b2Manifold m;
    m.pointCount = 0;
    bool flip = false;
    auto collide = [&](const b2Shape* s1, const b2Transform& x1, const b2Shape* s2, const b2Transform& x2) -> bool {
        using T = b2Shape::Type;
        const T t1 = s1->GetType(), t2 = s2->GetType();
        if (t1 == T::e_circle && t2 == T::e_circle)
            b2CollideCircles(&m, static_cast<const b2CircleShape*>(s1), x1, static_cast<const b2CircleShape*>(s2), x2);
        else if (t1 == T::e_polygon && t2 == T::e_circle)
            b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(s1), x1,
                                      static_cast<const b2CircleShape*>(s2), x2);
        else if (t1 == T::e_polygon && t2 == T::e_polygon)
            b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(s1), x1, static_cast<const b2PolygonShape*>(s2),
                              x2);
        else if (t1 == T::e_edge && t2 == T::e_circle)
            b2CollideEdgeAndCircle(&m, static_cast<const b2EdgeShape*>(s1), x1, static_cast<const b2CircleShape*>(s2),
                                   x2);
        else if (t1 == T::e_edge && t2 == T::e_polygon)
            b2CollideEdgeAndPolygon(&m, static_cast<const b2EdgeShape*>(s1), x1, static_cast<const b2PolygonShape*>(s2),
                                    x2);
        else
            return false;
        return true;
    };
    if (collide(sa, xa, sb, xb)) {
        wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    } else if (collide(sb, xb, sa, xa)) {
        wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
        flip = true;
    }
    if (flip) wm.normal = -wm.normal;
    return m.pointCount;
}

// Parts of one thing say nothing to each other: shapes reporting to one object, or on an object and
// its descendants (an obstacle and the score zone it carries, a soft body's owner and its points).
bool PartsOfOne(const Collider2D& a, const Collider2D& b) {
    if (&a.eventTarget() == &b.eventTarget()) return true;
    for (const GameObject* g = &b.gameObject(); g; g = g->parent())
        if (g == &a.gameObject()) return true;
    for (const GameObject* g = &a.gameObject(); g; g = g->parent())
        if (g == &b.gameObject()) return true;
    return false;
}

// A layer as the world reads it: outside 0 to 31 is layer 0.
int LayerIndex(int layer) { return layer < 0 || layer > 31 ? 0 : layer; }

}  // namespace

// Finds the shapes that overlap one fixture of a non-dynamic body.
class ContactTracker::OverlapQuery final : public b2QueryCallback {
public:
    OverlapQuery(ContactTracker& t, const PhysicsWorld& w) : t_(t), w_(w) {}
    void Run(b2World& world, Collider2D& c, b2Fixture* f, int32 child) {
        c_ = &c;
        f_ = f;
        child_ = child;
        kinematic_ = f->GetBody()->GetType() == b2_kinematicBody;
        world.QueryAABB(this, f->GetAABB(child));
    }
    bool ReportFixture(b2Fixture* g) override {
        const b2Body* gb = g->GetBody();
        if (gb == f_->GetBody() || gb->GetType() == b2_dynamicBody) return true;  // Box2D reports those
        Collider2D* cg = ColliderOf(g);
        if (!cg || cg == c_) return true;
        // Solid pairs need a body that moves; triggers fire whatever moves them.
        if (!(c_->isTrigger() || cg->isTrigger() || kinematic_ || gb->GetType() == b2_kinematicBody)) return true;
        if (!w_.ShouldCollide(*c_, *cg)) return true;
        for (int32 i = 0; i < g->GetShape()->GetChildCount(); ++i)
            if (b2TestOverlap(f_->GetShape(), child_, g->GetShape(), i, f_->GetBody()->GetTransform(),
                              gb->GetTransform())) {
                t_.AddPair(c_, f_, child_, cg, g, i, nullptr);
                break;
            }
        return true;
    }

private:
    ContactTracker& t_;
    const PhysicsWorld& w_;
    Collider2D* c_ = nullptr;
    b2Fixture* f_ = nullptr;
    int32 child_ = 0;
    bool kinematic_ = false;
};

void ContactTracker::BeginContact(b2Contact* contact) {
    // Inside the step: only note how fast the two met, before the solver stops them.
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    const Collider2D* ca = ColliderOf(fa);
    const Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || contact->IsTouching() == false) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
    auto code = [](const Collider2D& c) { return c.rt_.host ? c.rt_.host->rt_.codeVelocity : c.rt_.codeVelocity; };
    const Vec2 rel = VelocityAt(*cb, at, fb->GetBody(), code(*cb)) - VelocityAt(*ca, at, fa->GetBody(), code(*ca));
    begins_.push_back({contact, rel});
}

void ContactTracker::AddPair(Collider2D* c1, b2Fixture* f1, int32 i1, Collider2D* c2, b2Fixture* f2, int32 i2,
                             b2Contact* contact) {
    Pair p;
    if (c1->rt_.serial > c2->rt_.serial) {
        std::swap(c1, c2);
        std::swap(f1, f2);
        std::swap(i1, i2);
    }
    p.a = c1->rt_.serial;
    p.b = c2->rt_.serial;
    p.ca = c1;
    p.cb = c2;
    p.fa = f1;
    p.fb = f2;
    p.ia = i1;
    p.ib = i2;
    p.contact = contact;
    p.trigger = c1->isTrigger() || c2->isTrigger();
    current_.push_back(p);
}

void ContactTracker::Collect(b2World& world, const PhysicsWorld& physics) {
    current_.clear();
    events_.clear();  // calls of a step that was never dispatched are stale now
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        Collider2D* ca = ColliderOf(c->GetFixtureA());
        Collider2D* cb = ColliderOf(c->GetFixtureB());
        if (ca && cb) AddPair(ca, c->GetFixtureA(), c->GetChildIndexA(), cb, c->GetFixtureB(), c->GetChildIndexB(), c);
    }
    // Triggers and kinematic shapes look for their partners among the shapes Box2D makes no
    // contacts for, in the tree, where there can be one.
    GatherStillShapes(world, physics);
    OverlapQuery query(*this, physics);
    for (Collider2D* c : seekers_) {
        const uint32_t layers = physics.LayerCollisionMask(c->gameObject().layer()) & stillLayers_;
        if (!layers) continue;
        for (b2Fixture* f : c->rt_.fixtures)
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                if (MayMeetStillShape(layers, *c, *f, i)) query.Run(world, *c, f, i);
    }
    auto less = [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    // Box2D's own contact first among entries for one pair: its points are the solver's.
    std::sort(current_.begin(), current_.end(), [&](const Pair& x, const Pair& y) {
        if (less(x, y) || less(y, x)) return less(x, y);
        return x.contact != nullptr && y.contact == nullptr;
    });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                   current_.end());

    // What began and what ended since the last step.
    size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && less(current_[i], previous_[j]))) {
            QueueBegin(current_[i++]);
        } else if (i == current_.size() || less(previous_[j], current_[i])) {
            QueueEnd(previous_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    previous_.swap(current_);
    for (Pair& p : previous_) p.contact = nullptr;  // Box2D may drop it before the next step
}

void ContactTracker::GatherStillShapes(const b2World& world, const PhysicsWorld& physics) {
    // A search of the tree meets every shape near the box, whatever its layer or body: the sea's
    // own overlapping strips, the points of a bubble. The partners it can keep are few, and most
    // layers meet none of them (the sea's strips never each other), so they are sorted by layer.
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    gathered_.clear();
    seekers_.clear();
    uint32_t count[32] = {};
    for (Collider2D* c : physics.colliders()) {
        const b2Body* body = c->rt_.body;
        if (c->rt_.fixtures.empty() || !body->IsEnabled() || body->GetType() == b2_dynamicBody) continue;
        if (c->isTrigger() || body->GetType() == b2_kinematicBody) seekers_.push_back(c);
        const int layer = LayerIndex(c->gameObject().layer());
        for (const b2Fixture* f : c->rt_.fixtures)
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                // The fixture's proxy record begins with the box it hands out.
                const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(i));
                if (proxy->proxyId == b2BroadPhase::e_nullProxy) continue;  // not in the tree
                gathered_.push_back({c, body, broadPhase.GetFatAABB(proxy->proxyId), layer});
                ++count[layer];
            }
    }
    stillLayers_ = 0;
    stillStart_[0] = 0;
    for (int l = 0; l < 32; ++l) {
        stillStart_[l + 1] = stillStart_[l] + count[l];
        if (count[l]) stillLayers_ |= 1u << l;
        count[l] = stillStart_[l];  // from here on: where the layer's next one goes
    }
    still_.resize(gathered_.size());
    for (const StillShape& s : gathered_) still_[count[s.layer]++] = s;
}

bool ContactTracker::MayMeetStillShape(uint32_t layers, const Collider2D& c, const b2Fixture& f, int32 child) const {
    // What the search of the tree would keep, but for the exact test of the two shapes: a shape of
    // another body and collider, on one of `layers`, whose loose box meets this shape's box.
    const b2AABB& box = f.GetAABB(child);
    const b2Body* body = f.GetBody();
    while (layers) {
        const int l = std::countr_zero(layers);
        layers &= layers - 1;
        for (uint32_t k = stillStart_[l]; k < stillStart_[l + 1]; ++k) {
            const StillShape& s = still_[k];
            if (s.body != body && s.collider != &c && b2TestOverlap(s.box, box)) return true;
        }
    }
    return false;
}

void ContactTracker::QueueBegin(const Pair& p) {
    if (PartsOfOne(*p.ca, *p.cb)) return;
    Event e;
    e.kind = p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter;
    e.a = p.ca;
    e.b = p.cb;
    if (!p.trigger) {
        b2WorldManifold wm;
        int count = 0;
        bool found = false;
        if (p.contact) {
            p.contact->GetWorldManifold(&wm);
            count = p.contact->GetManifold()->pointCount;
            if (p.contact->GetFixtureA() != p.fa) wm.normal = -wm.normal;
            for (const Begin& b : begins_)
                if (b.contact == p.contact) {
                    e.relVelBA = p.contact->GetFixtureA() == p.fa ? b.relVelBA : -b.relVelBA;
                    found = true;
                }
        } else {
            count = Manifold(p.fa, p.fb, wm);
        }
        e.count = std::min(count, 2);
        e.normalAB = {wm.normal.x, wm.normal.y};
        for (int k = 0; k < e.count; ++k) {
            e.points[k] = {wm.points[k].x, wm.points[k].y};
            e.separations[k] = wm.separations[k];
        }
        if (e.count == 0) {
            // Two edges, or shapes the solver has no points for: the middle of their overlap.
            b2AABB a = p.fa->GetAABB(p.ia), b = p.fb->GetAABB(p.ib);
            const b2Vec2 lo = b2Max(a.lowerBound, b.lowerBound), hi = b2Min(a.upperBound, b.upperBound);
            e.points[0] = {0.5f * (lo.x + hi.x), 0.5f * (lo.y + hi.y)};
            const b2Vec2 d = b.GetCenter() - a.GetCenter();
            e.normalAB = Vec2{d.x, d.y}.Normalized();
        }
        if (!found) {
            auto code = [](const Collider2D& c) {
                return c.rt_.host ? c.rt_.host->rt_.codeVelocity : c.rt_.codeVelocity;
            };
            const b2Vec2 at{e.points[0].x, e.points[0].y};
            e.relVelBA = VelocityAt(*p.cb, at, p.fb->GetBody(), code(*p.cb)) -
                         VelocityAt(*p.ca, at, p.fa->GetBody(), code(*p.ca));
        }
    }
    events_.push_back(e);
}

void ContactTracker::QueueEnd(const Pair& p) {
    if (PartsOfOne(*p.ca, *p.cb)) return;
    Event e;
    e.kind = p.trigger ? Kind::TriggerExit : Kind::CollisionExit;
    e.a = p.ca;
    e.b = p.cb;
    events_.push_back(e);
}

void ContactTracker::Forget(const Collider2D& c) {
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                   [&](const Pair& p) { return p.ca == &c || p.cb == &c; }),
                    previous_.end());
    // Inside Dispatch the calls queued for it are skipped when their turn comes (it is off), and
    // calls about it still reach the other side: the object is still there until the frame ends.
    if (dispatching_) return;
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [&](const Event& e) { return e.a.Refers(&c) || e.b.Refers(&c); }),
                  events_.end());
}

void ContactTracker::Dispatch() {
    // A call may switch objects off (their pairs are dropped from previous_) but adds no events.
    dispatching_ = true;
    for (size_t i = 0; i < events_.size(); ++i) {
        Deliver(events_[i], true);
        Deliver(events_[i], false);
    }
    dispatching_ = false;
    events_.clear();
}

void ContactTracker::Deliver(const Event& e, bool toA) {
    Collider2D* self = (toA ? e.a : e.b).Get();
    Collider2D* other = (toA ? e.b : e.a).Get();
    if (!self || !other) return;
    // No calls to what a call before has destroyed or switched off.
    if (self->rt_.index < 0 || !self->IsActiveAndEnabled()) return;
    GameObject& receiver = self->eventTarget();
    if (receiver.IsDestroying() || !receiver.activeInHierarchy()) return;

    Collision2D col;
    if (e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit) {
        col.collider = other;
        col.gameObject = &other->eventTarget();
        col.rigidbody = other->attachedRigidbody();
        col.ownCollider = self;
        col.relativeVelocity = toA ? e.relVelBA : -e.relVelBA;
        col.contactCount = e.count;
        const Vec2 n = toA ? -e.normalAB : e.normalAB;  // from the other towards this one
        for (int k = 0; k < 2; ++k) col.contacts[size_t(k)] = {e.points[k], n, e.separations[k]};
    }
    const auto& comps = receiver.components();
    for (size_t k = 0; k < comps.size(); ++k) {
        if (receiver.IsDestroying() || !receiver.activeInHierarchy()) return;
        Component* comp = comps[k].get();
        if (!comp->enabled()) continue;
        switch (e.kind) {
            case Kind::TriggerEnter: comp->OnTriggerEnter2D(*other); break;
            case Kind::TriggerExit: comp->OnTriggerExit2D(*other); break;
            case Kind::CollisionEnter: comp->OnCollisionEnter2D(col); break;
            case Kind::CollisionExit: comp->OnCollisionExit2D(col); break;
        }
    }
}

}  // namespace rv
