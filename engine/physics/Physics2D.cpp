#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace rv {
namespace {

// A ray longer than this is cut to it: far beyond any scene, short enough for float maths.
constexpr float kLongestRay = 1.0e5f;
// Shorter than this, only the shapes the ray starts in are hit.
constexpr float kShortestRay = 1.0e-6f;

bool Passes(const Collider2D* c, uint32_t layerMask) {
    if (!c) return false;
    if (c->isTrigger() && !PhysicsWorld::Get().queriesHitTriggers()) return false;
    return (layerMask >> (c->gameObject().layer() & 31)) & 1u;
}

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

RaycastHit2D MakeHit(Collider2D* c, Vec2 point, Vec2 normal, float distance, float fraction) {
    RaycastHit2D h;
    h.collider = c;
    h.gameObject = &c->eventTarget();
    h.rigidbody = c->attachedRigidbody();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.fraction = fraction;
    return h;
}

// Collects every crossing of the ray; Box2D reports them in no particular order.
class RayCollector final : public b2RayCastCallback {
public:
    RayCollector(std::vector<RaycastHit2D>& out, uint32_t mask, float length)
        : out_(out), mask_(mask), length_(length) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (Passes(c, mask_))
            out_.push_back(MakeHit(c, {point.x, point.y}, {normal.x, normal.y}, fraction * length_, fraction));
        return 1;  // keep going: all hits are wanted
    }

private:
    std::vector<RaycastHit2D>& out_;
    uint32_t mask_;
    float length_;
};

// Shapes around a point or circle, tested exactly.
class OverlapCollector final : public b2QueryCallback {
public:
    OverlapCollector(std::vector<Collider2D*>& out, uint32_t mask, const b2Shape* probe, b2Vec2 point)
        : out_(out), mask_(mask), probe_(probe), point_(point) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = ColliderOf(f);
        if (!Passes(c, mask_)) return true;
        if (std::find(out_.begin(), out_.end(), c) != out_.end()) return true;
        bool hit = false;
        if (!probe_) {
            hit = f->TestPoint(point_);
        } else {
            b2Transform id;
            id.SetIdentity();
            for (int32 i = 0; i < f->GetShape()->GetChildCount() && !hit; ++i)
                hit = b2TestOverlap(probe_, 0, f->GetShape(), i, id, f->GetBody()->GetTransform());
        }
        if (hit) out_.push_back(c);
        return true;
    }

private:
    std::vector<Collider2D*>& out_;
    uint32_t mask_;
    const b2Shape* probe_;
    b2Vec2 point_;
};

uint32_t SerialOf(const Collider2D* c) { return PhysicsWorld::CreationOrder(*c); }

void SortByCreation(std::vector<Collider2D*>& v) {
    std::sort(v.begin(), v.end(), [](const Collider2D* a, const Collider2D* b) { return SerialOf(a) < SerialOf(b); });
}

}  // namespace

Vec2 Physics2D::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics2D::SetGravity(Vec2 g) { PhysicsWorld::Get().SetGravity(g); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetLayersCollide(a, b, !ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Get().LayersCollide(a, b); }
uint32_t Physics2D::GetLayerCollisionMask(int layer) { return PhysicsWorld::Get().LayerCollisionMask(layer); }
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    PhysicsWorld::Get().SetLayerCollisionMask(layer, mask);
}
bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers(); }
void Physics2D::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }
void Physics2D::ResetSettings() { PhysicsWorld::Get().ResetSettings(); }
void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    static thread_local std::vector<RaycastHit2D> hits;
    RaycastAll(origin, direction, distance, layerMask, 1, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                                int maxHits) {
    std::vector<RaycastHit2D> out;
    RaycastAll(origin, direction, distance, layerMask, maxHits, out);
    return out;
}

int Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, int maxHits,
                          std::vector<RaycastHit2D>& out) {
    out.clear();
    const Vec2 dir = direction.Normalized();
    // Box2D aborts on a ray that is not a number or has no length.
    if (dir.SqrLength() == 0 || !(distance >= 0) || maxHits <= 0) return 0;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) return 0;
    distance = std::min(distance, kLongestRay);
    PhysicsWorld& pw = PhysicsWorld::Get();
    pw.SyncTransforms();
    b2World& world = pw.box2d();

    // Shapes the ray starts in: Box2D's ray test skips them, the game wants them at distance 0.
    static thread_local std::vector<Collider2D*> inside;
    inside.clear();
    OverlapCollector atOrigin(inside, layerMask, nullptr, {origin.x, origin.y});
    b2AABB box;
    box.lowerBound = {origin.x - b2_linearSlop, origin.y - b2_linearSlop};
    box.upperBound = {origin.x + b2_linearSlop, origin.y + b2_linearSlop};
    world.QueryAABB(&atOrigin, box);
    SortByCreation(inside);
    for (Collider2D* c : inside) out.push_back(MakeHit(c, origin, -dir, 0, 0));

    if (distance > kShortestRay) {
        RayCollector rays(out, layerMask, distance);
        const Vec2 end = origin + dir * distance;
        world.RayCast(&rays, {origin.x, origin.y}, {end.x, end.y});
    }
    // A shape the ray starts in counts once, at 0; then nearest first.
    out.erase(std::remove_if(out.begin() + long(inside.size()), out.end(),
                             [&](const RaycastHit2D& h) {
                                 return std::find(inside.begin(), inside.end(), h.collider) != inside.end();
                             }),
              out.end());
    std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance != b.distance ? a.distance < b.distance : SerialOf(a.collider) < SerialOf(b.collider);
    });
    if (out.size() > size_t(maxHits)) out.resize(size_t(maxHits));
    return int(out.size());
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    static thread_local std::vector<Collider2D*> found;
    found.clear();
    PhysicsWorld& pw = PhysicsWorld::Get();
    pw.SyncTransforms();
    OverlapCollector q(found, layerMask, nullptr, {point.x, point.y});
    b2AABB box;
    box.lowerBound = {point.x - b2_linearSlop, point.y - b2_linearSlop};
    box.upperBound = {point.x + b2_linearSlop, point.y + b2_linearSlop};
    pw.box2d().QueryAABB(&q, box);
    SortByCreation(found);
    return found.empty() ? nullptr : found.front();
}

Collider2D* Physics2D::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask) {
    static thread_local std::vector<Collider2D*> found;
    OverlapCircleAll(centre, radius, found, layerMask);
    return found.empty() ? nullptr : found.front();
}

int Physics2D::OverlapCircleAll(Vec2 centre, float radius, std::vector<Collider2D*>& out, uint32_t layerMask) {
    out.clear();
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return 0;
    PhysicsWorld& pw = PhysicsWorld::Get();
    pw.SyncTransforms();
    b2CircleShape probe;
    probe.m_p = {centre.x, centre.y};
    probe.m_radius = radius;
    OverlapCollector q(out, layerMask, &probe, {centre.x, centre.y});
    b2AABB box;
    box.lowerBound = {centre.x - radius, centre.y - radius};
    box.upperBound = {centre.x + radius, centre.y + radius};
    pw.box2d().QueryAABB(&q, box);
    SortByCreation(out);
    return int(out.size());
}

}  // namespace rv
