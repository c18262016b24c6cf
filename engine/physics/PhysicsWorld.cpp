#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace rv {
namespace {

constexpr Vec2 kDefaultGravity{0, -9.81f};
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// A child collider counts as moved under its rigidbody past these (world units, degrees).
constexpr float kPoseTolerance = 1e-4f;
constexpr float kAngleTolerance = 1e-3f;

struct Pose {
    Vec2 p;
    float deg = 0;
};

Pose PoseOf(const Transform& t) { return {t.position().xy(), t.rotation()}; }

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const Pose& p) { return Finite(p.p) && std::isfinite(p.deg); }

// Box2D aborts on a position that is not a number; such an object keeps its body where it was.
bool CheckPose(const Pose& p, const GameObject& go, bool& warned) {
    if (Finite(p)) return true;
    if (!warned)
        RV_LOG_WARN("PHYSICS", "\"%s\" is at a position that is not a number; its body stays put", go.name().c_str());
    warned = true;
    return false;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

// Whether Box2D's tree keeps a shape's place as it is when the shape's box becomes `box` with no
// motion of its own (a teleport): the place still holds the box and is not more than 4 margins too
// loose around it.
bool TreeKeepsPlace(const b2AABB& place, const b2AABB& box) {
    if (!place.Contains(box)) return false;
    const b2Vec2 loose(5 * b2_aabbExtension, 5 * b2_aabbExtension);
    b2AABB huge;
    huge.lowerBound = box.lowerBound - loose;
    huge.upperBound = box.upperBound + loose;
    return huge.Contains(place);
}

int ClampLayer(int layer) { return layer < 0 || layer > 31 ? 0 : layer; }

// A point in a collider's local space, in the frame of the body that holds it.
struct LocalToBody {
    const Transform& tr;
    Pose host;
    b2Vec2 Map(Vec2 local) const {
        const Vec3 w = tr.TransformPoint({local.x, local.y, 0});
        const Vec2 r = math::Rotate(w.xy() - host.p, -host.deg);
        return {r.x, r.y};
    }
};

// Andrew's monotone chain with Box2D's weld distance: the corners Box2D would keep, or fewer
// than three for a shape too thin to be a polygon.
int ConvexHull(const b2Vec2* in, int n, b2Vec2* out) {
    b2Vec2 pts[b2_maxPolygonVertices];
    int m = 0;
    for (int i = 0; i < n && m < b2_maxPolygonVertices; ++i) {
        bool unique = true;
        for (int j = 0; j < m && unique; ++j)
            if (b2DistanceSquared(in[i], pts[j]) < (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop)) unique = false;
        if (unique) pts[m++] = in[i];
    }
    if (m < 3) return 0;
    std::sort(pts, pts + m, [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    int k = 0;
    for (int i = 0; i < m; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (int i = m - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    k = std::max(0, k - 1);
    if (k < 3) return 0;
    float area = 0;
    for (int i = 0; i < k; ++i) area += b2Cross(hull[i], hull[(i + 1) % k]);
    if (area * 0.5f <= 4 * b2_epsilon) return 0;
    std::copy(hull, hull + k, out);
    return k;
}

}  // namespace

// Turns a collider's local shapes into fixtures on its body.
class FixtureBuilder final : public Collider2D::ShapeSink {
public:
    FixtureBuilder(Collider2D& c, b2Body& body, Pose host) : c_(c), body_(body), map_{c.transform(), host} {
        const Vec3 s = c.transform().lossyScale();
        radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
    }
    void Polygon(const Vec2* points, int count) override {
        b2Vec2 mapped[b2_maxPolygonVertices], hull[b2_maxPolygonVertices];
        count = std::min(count, int(b2_maxPolygonVertices));
        for (int i = 0; i < count; ++i) {
            mapped[i] = map_.Map(points[i]);
            if (!mapped[i].IsValid()) return;  // a scale or corner that is not a number
        }
        const int n = ConvexHull(mapped, count, hull);
        if (n < 3) return;  // scaled to nothing (a pop-in tween starting at 0): no shape yet
        b2PolygonShape shape;
        shape.Set(hull, n);
        Add(shape);
    }
    void Circle(Vec2 centre, float radius) override {
        const float r = radius * radiusScale_;
        if (!(r > b2_linearSlop * 0.5f)) return;
        b2CircleShape shape;
        shape.m_p = map_.Map(centre);
        if (!shape.m_p.IsValid() || !std::isfinite(r)) return;
        shape.m_radius = r;
        Add(shape);
    }
    void Edge(Vec2 a, Vec2 b) override {
        const b2Vec2 pa = map_.Map(a), pb = map_.Map(b);
        if (!pa.IsValid() || !pb.IsValid() || !(b2DistanceSquared(pa, pb) >= b2_linearSlop * b2_linearSlop)) return;
        b2EdgeShape shape;
        shape.SetTwoSided(pa, pb);
        Add(shape);
    }

private:
    void Add(const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1;  // the rigidbody's mass is set on top
        def.friction = c_.friction();
        def.restitution = c_.bounciness();
        def.isSensor = c_.isTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c_);
        c_.rt_.fixtures.push_back(body_.CreateFixture(&def));
    }
    Collider2D& c_;
    b2Body& body_;
    LocalToBody map_;
    float radiusScale_ = 1;
};

// Box2D asks it before making a contact; the layer matrix decides.
class PhysicsWorld::Filter final : public b2ContactFilter {
public:
    explicit Filter(const PhysicsWorld& w) : w_(w) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        auto* ca = reinterpret_cast<Collider2D*>(a->GetUserData().pointer);
        auto* cb = reinterpret_cast<Collider2D*>(b->GetUserData().pointer);
        return ca && cb && w_.ShouldCollide(*ca, *cb);
    }

private:
    const PhysicsWorld& w_;
};

// Box2D drops the joints of a body it destroys: the spring waits to form again.
class PhysicsWorld::JointListener final : public b2DestructionListener {
public:
    explicit JointListener(PhysicsWorld& w) : w_(w) {}
    void SayGoodbye(b2Joint* joint) override {
        if (auto* j = reinterpret_cast<SpringJoint2D*>(joint->GetUserData().pointer)) {
            j->rt_.joint = nullptr;
            w_.jointsPending_ = w_.dirty_ = true;
        }
    }
    void SayGoodbye(b2Fixture*) override {}  // colliders clear their own lists

private:
    PhysicsWorld& w_;
};

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(ToB2(kDefaultGravity))),
      filter_(std::make_unique<Filter>(*this)),
      tracker_(std::make_unique<ContactTracker>()),
      jointListener_(std::make_unique<JointListener>(*this)) {
    world_->SetDestructionListener(jointListener_.get());
    // A body moved only by code falls asleep in Box2D and then notices nothing: no sleeping.
    world_->SetAllowSleeping(false);
    world_->SetContactFilter(filter_.get());
    world_->SetContactListener(tracker_.get());
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), 0xffffffffu);
}

PhysicsWorld::~PhysicsWorld() {
    world_->SetDestructionListener(nullptr);
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
}

// --- Settings ------------------------------------------------------------------------------------

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity(ToB2(g)); }

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const { return layerMasks_[ClampLayer(layer)]; }

void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
    layer = ClampLayer(layer);
    for (int other = 0; other < 32; ++other) SetLayersCollide(layer, other, (mask >> other) & 1u);
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return (layerMasks_[ClampLayer(a)] >> ClampLayer(b)) & 1u; }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    a = ClampLayer(a);
    b = ClampLayer(b);
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    refilterAll_ = dirty_ = true;
}

void PhysicsWorld::ResetSettings() {
    SetGravity(kDefaultGravity);
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) SetLayersCollide(a, b, true);
    queriesHitTriggers_ = true;
}

bool PhysicsWorld::ShouldCollide(const Collider2D& a, const Collider2D& b) const {
    if (a.rt_.body && a.rt_.body == b.rt_.body) return false;
    return LayersCollide(a.gameObject().layer(), b.gameObject().layer());
}

uint32_t PhysicsWorld::CreationOrder(const Collider2D& c) { return c.rt_.serial; }

int PhysicsWorld::BodyCount() {
    BuildPending();
    return world_->GetBodyCount() - (anchorBody_ ? 1 : 0);
}

// --- Registration --------------------------------------------------------------------------------

void PhysicsWorld::Add(Rigidbody2D& rb) {
    if (rb.rt_.index >= 0) return;
    rb.rt_.index = int(bodies_.size());
    bodies_.push_back(&rb);
    dirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody2D& rb) {
    if (rb.rt_.index < 0) return;
    assert(!stepping_ && "a rigidbody cannot leave the world inside the step");
    for (Collider2D* c : colliders_)
        if (c->rt_.host == &rb) {
            DestroyFixtures(*c);
            c->rt_.needsBuild = true;
        }
    if (rb.rt_.body) world_->DestroyBody(rb.rt_.body);
    rb.rt_.body = nullptr;
    const int i = rb.rt_.index;
    bodies_[size_t(i)] = bodies_.back();
    bodies_[size_t(i)]->rt_.index = i;
    bodies_.pop_back();
    rb.rt_.index = -1;
    hostsChanged_ = dirty_ = true;
}

void PhysicsWorld::MassChanged(Rigidbody2D& rb) {
    rb.rt_.massDirty = true;
    massDirty_ = true;
    if (rb.rt_.body) ApplyPendingMass();
}

void PhysicsWorld::Add(Collider2D& c) {
    if (c.rt_.index >= 0) return;
    c.rt_.index = int(colliders_.size());
    c.rt_.serial = nextSerial_++;
    c.rt_.needsBuild = true;
    colliders_.push_back(&c);
    dirty_ = true;
}

void PhysicsWorld::Remove(Collider2D& c) {
    if (c.rt_.index < 0) return;
    assert(!stepping_ && "a collider cannot leave the world inside the step");
    DestroyFixtures(c);
    tracker_->Forget(c);
    const int i = c.rt_.index;
    colliders_[size_t(i)] = colliders_.back();
    colliders_[size_t(i)]->rt_.index = i;
    colliders_.pop_back();
    c.rt_.index = -1;
    c.rt_.needsBuild = false;
}

void PhysicsWorld::ShapeChanged(Collider2D& c) {
    if (c.rt_.index < 0) return;
    c.rt_.needsBuild = true;
    dirty_ = true;
}

void PhysicsWorld::Add(SpringJoint2D& j) {
    if (j.rt_.index >= 0) return;
    j.rt_.index = int(joints_.size());
    joints_.push_back(&j);
    jointsPending_ = dirty_ = true;
}

void PhysicsWorld::Remove(SpringJoint2D& j) {
    if (j.rt_.index < 0) return;
    assert(!stepping_ && "a joint cannot leave the world inside the step");
    DestroyJoint(j);
    const int i = j.rt_.index;
    joints_[size_t(i)] = joints_.back();
    joints_[size_t(i)]->rt_.index = i;
    joints_.pop_back();
    j.rt_.index = -1;
}

void PhysicsWorld::JointChanged(SpringJoint2D& j) {
    DestroyJoint(j);
    jointsPending_ = dirty_ = true;
}

void PhysicsWorld::DestroyJoint(SpringJoint2D& j) {
    if (j.rt_.joint) world_->DestroyJoint(j.rt_.joint);
    j.rt_.joint = nullptr;
}

void PhysicsWorld::CreateJoint(SpringJoint2D& j) {
    Rigidbody2D* own = j.gameObject().GetComponent<Rigidbody2D>();
    if (!own || !own->rt_.body) {
        if (!own && !j.rt_.warned)
            RV_LOG_WARN("PHYSICS", "spring on \"%s\" has no rigidbody on its object; it holds nothing",
                        j.gameObject().name().c_str());
        j.rt_.warned = true;
        return;
    }
    Rigidbody2D* other = j.connected_.Get();
    if (other && !other->rt_.body) return;  // forms when the other body is in the world
    if (other == own) return;
    b2Body* bodyB = other ? other->rt_.body : nullptr;
    if (!bodyB) {
        if (!anchorBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            anchorBody_ = world_->CreateBody(&def);
        }
        bodyB = anchorBody_;
    }
    // Anchors in the bodies' frames, taken from the transforms (as the shapes are).
    const Pose poseA = PoseOf(own->transform());
    const Vec2 worldA = j.transform().TransformPoint(j.anchor_).xy();
    Vec2 worldB = j.connectedAnchor_;
    Pose poseB;
    if (other) {
        poseB = PoseOf(other->transform());
        worldB = other->transform().TransformPoint(j.connectedAnchor_).xy();
    }
    if (!Finite(worldA) || !Finite(worldB)) return;
    if (j.distance_ < 0) j.distance_ = Vec2::Distance(worldA, worldB);

    b2DistanceJointDef def;
    def.bodyA = own->rt_.body;
    def.bodyB = bodyB;
    def.localAnchorA = ToB2(math::Rotate(worldA - poseA.p, -poseA.deg));
    def.localAnchorB = ToB2(math::Rotate(worldB - poseB.p, -poseB.deg));
    def.length = std::max(j.distance_, b2_linearSlop);
    if (j.frequency_ > 0) {
        def.minLength = 0;  // a spring: free to stretch and squash, pulled back to its length
        def.maxLength = FLT_MAX;
        b2LinearStiffness(def.stiffness, def.damping, j.frequency_, j.dampingRatio_, def.bodyA, def.bodyB);
    } else {
        def.minLength = def.maxLength = def.length;  // a rod
    }
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.rt_.joint = world_->CreateJoint(&def);
}

void PhysicsWorld::TuneSprings(Rigidbody2D& rb) {
    // Stiffness is set from the masses of the two bodies: it follows a change of mass.
    for (b2JointEdge* e = rb.rt_.body->GetJointList(); e; e = e->next) {
        auto* j = reinterpret_cast<SpringJoint2D*>(e->joint->GetUserData().pointer);
        if (!j || j->frequency_ <= 0 || e->joint->GetType() != e_distanceJoint) continue;
        auto* dj = static_cast<b2DistanceJoint*>(e->joint);
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, j->frequency_, j->dampingRatio_, dj->GetBodyA(), dj->GetBodyB());
        dj->SetStiffness(stiffness);
        dj->SetDamping(damping);
    }
}

// --- Building ------------------------------------------------------------------------------------

Rigidbody2D* PhysicsWorld::FindHost(const Collider2D& c) const {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent())
        if (Rigidbody2D* rb = g->GetComponent<Rigidbody2D>(); rb && rb->rt_.body) return rb;
    return nullptr;
}

void PhysicsWorld::CreateBody(Rigidbody2D& rb) {
    Pose pose = PoseOf(rb.transform());
    if (!CheckPose(pose, rb.gameObject(), rb.rt_.warnedPose)) pose = {};
    b2BodyDef def;
    switch (rb.type_) {
        case RigidbodyType2D::Dynamic: def.type = b2_dynamicBody; break;
        case RigidbodyType2D::Kinematic: def.type = b2_kinematicBody; break;
        case RigidbodyType2D::Static: def.type = b2_staticBody; break;
    }
    def.position = ToB2(pose.p);
    def.angle = pose.deg * kDeg2Rad;
    def.linearVelocity = Finite(rb.velocity_) ? ToB2(rb.velocity_) : b2Vec2(0, 0);
    def.angularVelocity = std::isfinite(rb.angularVelocity_) ? rb.angularVelocity_ * kDeg2Rad : 0;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation();
    def.bullet = rb.continuous_;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.rt_.body = world_->CreateBody(&def);
    rb.rt_.lastPos = pose.p;
    rb.rt_.lastRot = pose.deg;
    rb.rt_.movedByCode = {};
    rb.rt_.codeVelocity = {};
    rb.rt_.massDirty = massDirty_ = true;
    hostsChanged_ = true;
    jointsPending_ = true;
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
    Collider2D::Runtime& rt = c.rt_;
    if (rt.ownBody) {
        world_->DestroyBody(rt.ownBody);  // takes its fixtures along
    } else if (rt.body) {
        for (b2Fixture* f : rt.fixtures) rt.body->DestroyFixture(f);
    }
    if (rt.host) rt.host->rt_.massDirty = massDirty_ = true;
    rt.fixtures.clear();
    rt.ownBody = rt.body = nullptr;
    rt.host = nullptr;
}

void PhysicsWorld::Build(Collider2D& c) {
    DestroyFixtures(c);
    c.rt_.needsBuild = false;
    GameObject& go = c.gameObject();
    if (go.IsDestroying()) return;
    Rigidbody2D* host = FindHost(c);
    Pose hostPose;
    b2Body* body;
    if (host) {
        hostPose = PoseOf(host->transform());
        body = host->rt_.body;
        host->rt_.massDirty = massDirty_ = true;
    } else {
        hostPose = PoseOf(c.transform());
        if (!CheckPose(hostPose, go, c.rt_.warnedPose)) hostPose = {};
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(hostPose.p);
        def.angle = hostPose.deg * kDeg2Rad;
        body = world_->CreateBody(&def);
        c.rt_.ownBody = body;
        c.rt_.lastPos = hostPose.p;
        c.rt_.lastRot = hostPose.deg;
        c.rt_.movedByCode = {};
        c.rt_.codeVelocity = {};
    }
    c.rt_.host = host;
    c.rt_.body = body;
    c.rt_.layer = go.layer();
    const Vec3 s = c.transform().lossyScale();
    c.rt_.scale = {s.x, s.y};
    if (host && &host->gameObject() != &go) {
        const Pose mine = PoseOf(c.transform());
        const Vec2 rel = math::Rotate(mine.p - hostPose.p, -hostPose.deg);
        c.rt_.relPose = {rel.x, rel.y, mine.deg - hostPose.deg};
    } else {
        c.rt_.relPose = {};
    }
    FixtureBuilder builder(c, *body, hostPose);
    c.BuildShapes(builder);
}

bool PhysicsWorld::ShapeSignatureChanged(Collider2D& c) const {
    const Vec3 s = c.transform().lossyScale();
    if (std::fabs(s.x - c.rt_.scale.x) > kPoseTolerance || std::fabs(s.y - c.rt_.scale.y) > kPoseTolerance) return true;
    const Rigidbody2D* host = c.rt_.host;
    if (!host || &host->gameObject() == &c.gameObject()) return false;
    const Pose hostPose = PoseOf(host->transform()), mine = PoseOf(c.transform());
    const Vec2 rel = math::Rotate(mine.p - hostPose.p, -hostPose.deg);
    float dDeg = std::fabs(math::WrapDegrees(mine.deg - hostPose.deg) - math::WrapDegrees(c.rt_.relPose.z));
    dDeg = std::min(dDeg, 360 - dDeg);
    return std::fabs(rel.x - c.rt_.relPose.x) > kPoseTolerance || std::fabs(rel.y - c.rt_.relPose.y) > kPoseTolerance ||
           dDeg > kAngleTolerance;
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    rb.rt_.massDirty = false;
    b2Body* body = rb.rt_.body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();  // from the shapes at density 1
    b2MassData md;
    body->GetMassData(&md);
    const float mass = rb.mass_ > 0 ? rb.mass_ : 1.0f;
    if (md.mass > 0) {
        md.I *= mass / md.mass;  // same shape of inertia, scaled to the chosen mass
    } else {
        md.center = {0, 0};
        md.I = 0;
    }
    md.mass = mass;
    body->SetMassData(&md);
    TuneSprings(rb);
}

void PhysicsWorld::ApplyPendingMass() {
    if (!massDirty_) return;
    massDirty_ = false;
    for (Rigidbody2D* rb : bodies_)
        if (rb->rt_.massDirty) ApplyMass(*rb);
}

void PhysicsWorld::BuildPending() {
    assert(!stepping_ && "no bodies are made inside the physics step");
    Flush();
}

void PhysicsWorld::Flush() {
    if (!dirty_) return;
    dirty_ = false;
    for (Rigidbody2D* rb : bodies_)
        if (!rb->rt_.body) CreateBody(*rb);
    if (hostsChanged_) {
        hostsChanged_ = false;
        for (Collider2D* c : colliders_)
            if (FindHost(*c) != c->rt_.host) c->rt_.needsBuild = true;
    }
    if (refilterAll_) {
        refilterAll_ = false;
        for (Collider2D* c : colliders_)
            for (b2Fixture* f : c->rt_.fixtures) f->Refilter();
    }
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->rt_.needsBuild) Build(*colliders_[i]);
    ApplyPendingMass();
    if (jointsPending_) {
        jointsPending_ = false;
        for (SpringJoint2D* j : joints_)
            if (!j->rt_.joint) CreateJoint(*j);
    }
}

// --- Frame ---------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    assert(!stepping_ && "no queries inside the physics step");
    Flush();
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->rt_.body;
        if (rb->gameObject().IsDestroying()) {
            if (body->IsEnabled()) body->SetEnabled(false);  // gone for the rest of the frame
            continue;
        }
        const Pose pose = PoseOf(rb->transform());
        if (pose.p == rb->rt_.lastPos && pose.deg == rb->rt_.lastRot) continue;
        if (!CheckPose(pose, rb->gameObject(), rb->rt_.warnedPose)) continue;
        // Code moved the object: the body goes there (a teleport, velocity kept).
        rb->rt_.movedByCode += pose.p - rb->rt_.lastPos;
        Teleport(*body, pose.p, pose.deg, pose.p - rb->rt_.lastPos);
        rb->rt_.lastPos = pose.p;
        rb->rt_.lastRot = pose.deg;
        body->SetAwake(true);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& c = *colliders_[i];
        if (c.gameObject().IsDestroying()) {
            if (c.rt_.body) DestroyFixtures(c);
            continue;
        }
        if (!c.rt_.body) continue;
        if (ShapeSignatureChanged(c)) {
            Build(c);
            continue;
        }
        if (c.rt_.ownBody) {
            const Pose pose = PoseOf(c.transform());
            if ((pose.p != c.rt_.lastPos || pose.deg != c.rt_.lastRot) &&
                CheckPose(pose, c.gameObject(), c.rt_.warnedPose)) {
                c.rt_.movedByCode += pose.p - c.rt_.lastPos;
                Teleport(*c.rt_.ownBody, pose.p, pose.deg, pose.p - c.rt_.lastPos);
                c.rt_.lastPos = pose.p;
                c.rt_.lastRot = pose.deg;
            }
        }
        if (c.gameObject().layer() != c.rt_.layer) {
            c.rt_.layer = c.gameObject().layer();
            for (b2Fixture* f : c.rt_.fixtures) f->Refilter();
        }
    }
    ApplyPendingMass();
}

void PhysicsWorld::Teleport(b2Body& body, Vec2 to, float degrees, Vec2 moved) {
    // Box2D keeps each shape in its tree in a box a margin (b2_aabbExtension, 0.1 units) looser than
    // the shape, and a teleport puts the shape in afresh whenever it leaves that box: a piece that
    // code scrolls 0.1 to 0.3 units a step would go in afresh every step. A body Box2D moves itself
    // gets room ahead in the way it goes; a teleported one gets it here: before the teleport each
    // shape that would leave its box is put in the tree once, with up to 4 margins more ahead along
    // the move (as much as the teleport then lets stand), and the next few steps leave it be.
    if (body.IsEnabled()) {
        const float m = 0.9f * b2_aabbExtension;
        const b2Vec2 ahead{std::clamp(moved.x, -m, m), std::clamp(moved.y, -m, m)};
        auto& broadPhase = const_cast<b2BroadPhase&>(world_->GetContactManager().m_broadPhase);
        const b2Transform xf(ToB2(to), b2Rot(degrees * kDeg2Rad));
        for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
            for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                // The fixture's proxy record begins with the box it hands out.
                const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&f->GetAABB(i));
                if (proxy->proxyId == b2BroadPhase::e_nullProxy) continue;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, xf, i);
                if (!TreeKeepsPlace(broadPhase.GetFatAABB(proxy->proxyId), box))
                    broadPhase.MoveProxy(proxy->proxyId, box, ahead);
            }
    }
    body.SetTransform(ToB2(to), degrees * kDeg2Rad);
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    SyncTransforms();
    const float inv = 1.0f / dt;
    // Code moves objects once a frame (Update, tweens), and frames and steps do not line up: the
    // speed of a move is its length over the game time since the last step, not over the step.
    const double now = Time::TimeSinceStart();
    const float span = float(now - lastStepTime_);
    lastStepTime_ = now;
    const float invSpan = span > 1e-6f ? 1.0f / span : inv;
    for (Rigidbody2D* rb : bodies_) {
        Rigidbody2D::Runtime& rt = rb->rt_;
        rt.codeVelocity = rt.movedByCode * invSpan;
        rt.movedByCode = {};
        b2Body* body = rt.body;
        if (!body->IsEnabled()) continue;
        // A move asked for by MovePosition becomes the velocity that arrives there in one step.
        // Box2D moves a body at most b2_maxTranslation (and turns it b2_maxRotation) per step:
        // a longer move is a teleport.
        if (rt.hasMove) {
            const b2Vec2 v = body->GetLinearVelocity();
            rt.savedVelocity = {v.x, v.y};
            const Vec2 d = rt.moveTarget - rb->position();
            if (d.Length() < 0.9f * b2_maxTranslation) {
                body->SetLinearVelocity(ToB2(d * inv));
            } else {
                body->SetTransform(ToB2(rt.moveTarget), body->GetAngle());
                body->SetLinearVelocity({0, 0});
            }
        }
        if (rt.hasTurn) {
            rt.savedAngular = body->GetAngularVelocity();
            float d = math::WrapDegrees(rt.turnTarget - rb->rotation());
            if (d > 180) d -= 360;
            if (std::fabs(d * kDeg2Rad) < 0.9f * b2_maxRotation) {
                body->SetAngularVelocity(d * kDeg2Rad * inv);
            } else {
                body->SetTransform(body->GetPosition(), rt.turnTarget * kDeg2Rad);
                body->SetAngularVelocity(0);
            }
        }
        if (HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionX)) {
            const b2Vec2 v = body->GetLinearVelocity();
            body->SetLinearVelocity({0, v.y});
        }
        if (HasConstraint(rb->constraints_, RigidbodyConstraints2D::FreezePositionY)) {
            const b2Vec2 v = body->GetLinearVelocity();
            body->SetLinearVelocity({v.x, 0});
        }
    }
    for (Collider2D* c : colliders_) {
        c->rt_.codeVelocity = c->rt_.movedByCode * invSpan;
        c->rt_.movedByCode = {};
    }

    tracker_->BeginStep();
    stepping_ = true;
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    stepping_ = false;

    for (Rigidbody2D* rb : bodies_) WriteBack(*rb);
    tracker_->Collect(*world_, *this);
}

void PhysicsWorld::WriteBack(Rigidbody2D& rb) {
    Rigidbody2D::Runtime& rt = rb.rt_;
    b2Body* body = rt.body;
    if (!body->IsEnabled() || body->GetType() == b2_staticBody) return;
    if (rt.hasMove || rt.hasTurn) {
        // The move was a displacement for this step; the body's own velocity comes back.
        if (rt.hasMove) body->SetLinearVelocity(ToB2(rt.savedVelocity));
        if (rt.hasTurn) body->SetAngularVelocity(rt.savedAngular);
        rt.hasMove = rt.hasTurn = false;
    }
    b2Vec2 p = body->GetPosition();
    const bool freezeX = HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (freezeX || freezeY) {
        // Contacts may still have pushed it: put the frozen coordinate back.
        const b2Vec2 fixed{freezeX ? rt.lastPos.x : p.x, freezeY ? rt.lastPos.y : p.y};
        if (fixed.x != p.x || fixed.y != p.y) body->SetTransform(fixed, body->GetAngle());
        p = fixed;
    }
    Transform& tr = rb.transform();
    const Vec3 cur = tr.position();
    if (cur.x != p.x || cur.y != p.y) tr.SetPosition({p.x, p.y, cur.z});
    if (!rb.freezeRotation()) {
        const float deg = math::WrapDegrees(body->GetAngle() * kRad2Deg);
        if (std::fabs(deg - tr.rotation()) > 1e-5f) tr.SetRotation(deg);
    }
    // What the transform reads now is what the body left; anything else later is code.
    rt.lastPos = tr.position().xy();
    rt.lastRot = tr.rotation();
}

void PhysicsWorld::DispatchEvents() { tracker_->Dispatch(); }

}  // namespace rv
