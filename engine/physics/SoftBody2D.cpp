#include "engine/physics/SoftBody2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"

namespace rv {
namespace {

constexpr int kMinPoints = 6;
constexpr int kMaxPoints = 48;
// The ring takes this share of the mass, the core the rest.
constexpr float kRingMassShare = 0.6f;
// Size used while the body has no sprite (local units).
constexpr Vec2 kFallbackSize{1, 1};

Vec2 Catmull(Vec2 a, Vec2 b, Vec2 c, Vec2 d) { return (b * 9.0f + c * 9.0f - a - d) * (1.0f / 16.0f); }

}  // namespace

void SoftBody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    for (auto& h : rt_.bodies)
        if (Rigidbody2D* rb = h.Get()) rb->SetGravityScale(scale);
}

GameObject* SoftBody2D::Point(int i) const {
    if (i < 0 || i >= int(rt_.points.size())) return nullptr;
    return rt_.points[size_t(i)].Get();
}

Vec2 SoftBody2D::Centre() const {
    Vec2 sum;
    int n = 0;
    for (const auto& h : rt_.points)
        if (const GameObject* p = h.Get()) {
            sum += p->transform().position().xy();
            ++n;
        }
    return n ? sum * (1.0f / float(n)) : transform().position().xy();
}

Vec2 SoftBody2D::Velocity() const {
    Vec2 sum;
    int n = 0;
    for (size_t i = 0; i < rt_.points.size() && i < rt_.bodies.size(); ++i)
        if (const Rigidbody2D* rb = rt_.bodies[i].Get()) {
            sum += rb->velocity();
            ++n;
        }
    return n ? sum * (1.0f / float(n)) : Vec2{};
}

float SoftBody2D::Aspect() const {
    if (rt_.points.empty()) return 1;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const auto& h : rt_.points)
        if (const GameObject* p = h.Get()) {
            const Vec2 q = p->transform().position().xy();
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
    const float w = hi.x - lo.x;
    return w > 0 ? (hi.y - lo.y) / w : 1;
}

MeshRenderer* SoftBody2D::mesh() const { return gameObject().GetComponent<MeshRenderer>(); }

float SoftBody2D::alpha() const {
    const MeshRenderer* m = mesh();
    return m ? m->color.a : 1;
}

void SoftBody2D::SetAlpha(float a) {
    if (MeshRenderer* m = mesh()) m->color.a = std::clamp(a, 0.0f, 1.0f);
}

// --- Building ------------------------------------------------------------------------------------

GameObject& SoftBody2D::MakeBody(const char* name, Vec2 at, float radius, float mass) {
    GameObject& owner = gameObject();
    // The bodies are objects of their own beside the owner, so that moving the owner to follow
    // them never moves them.
    GameObject& go = owner.world().CreateObject(owner.name() + name);
    go.SetTag(owner.tag());
    go.SetLayer(owner.layer());
    go.transform().SetPosition({at.x, at.y, owner.transform().position().z});
    auto& rb = go.AddComponent<Rigidbody2D>();
    rb.SetFreezeRotation(true);
    rb.SetMass(mass);
    rb.SetGravityScale(gravityScale_);
    rb.SetDrag(settings.drag);
    auto& c = go.AddComponent<CircleCollider2D>(radius);
    c.SetFriction(settings.friction);
    c.SetBounciness(settings.bounciness);
    c.SetEventTarget(&owner);
    go.AddComponent<SoftBodyPoint>().softBody = this;
    rt_.bodies.emplace_back(&rb);
    return go;
}

void SoftBody2D::Build() {
    const int n = std::clamp(settings.points, kMinPoints, kMaxPoints);
    if (n != settings.points)
        RV_LOG_WARN("PHYSICS", "soft body \"%s\" asks for %d points; it gets %d", gameObject().name().c_str(),
                    settings.points, n);
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Vec2 size = sprite ? sprite->worldSize() : kFallbackSize;
    const Rect local = sprite ? sprite->LocalBounds() : Rect{-0.5f, -0.5f, 1, 1};
    const Vec2 centre = t.TransformPoint({local.x + local.w / 2, local.y + local.h / 2, 0}).xy();
    const float rx = std::fabs(size.x * scale.x) / 2, ry = std::fabs(size.y * scale.y) / 2;
    const float radius = std::min(rx, ry);
    if (!(radius > 1e-3f) || !std::isfinite(radius)) {
        RV_LOG_WARN("PHYSICS", "soft body \"%s\" has no size; it is not built", gameObject().name().c_str());
        return;
    }
    const float pr = std::clamp(settings.pointRadius, 0.02f, 0.3f) * radius;
    rt_.pointRadius = pr;
    const float ringMass = settings.mass * kRingMassShare / float(n);
    rt_.points.reserve(size_t(n));
    rt_.angles.reserve(size_t(n));
    rt_.uvsWrittenOn = nullptr;
    for (int i = 0; i < n; ++i) {
        const float a = float(i) * 2 * kPi / float(n);
        const Vec2 at = centre + Vec2{(rx - pr) * std::cos(a), (ry - pr) * std::sin(a)};
        rt_.points.emplace_back(&MakeBody("Point", at, pr, ringMass));
        rt_.angles.push_back(a);
    }
    const float coreRadius = std::clamp(settings.coreRadius, 0.05f, 0.8f) * radius;
    GameObject& core = MakeBody("Core", centre, coreRadius, settings.mass * (1 - kRingMassShare));
    rt_.core = &core;
    Rigidbody2D* coreBody = core.GetComponent<Rigidbody2D>();
    // Neighbours and second neighbours keep the ring's shape; the springs to the core make it
    // wobble back when it is squashed.
    for (int i = 0; i < n; ++i) {
        GameObject& p = *rt_.points[size_t(i)];
        for (int step = 1; step <= (settings.bendSprings ? 2 : 1); ++step) {
            GameObject& q = *rt_.points[size_t((i + step) % n)];
            auto& s = p.AddComponent<SpringJoint2D>(q.GetComponent<Rigidbody2D>());
            s.SetFrequency(settings.ringFrequency);
            s.SetDampingRatio(settings.ringDamping);
            s.SetDistance(Vec2::Distance(p.transform().position().xy(), q.transform().position().xy()));
        }
        auto& s = p.AddComponent<SpringJoint2D>(coreBody);
        s.SetFrequency(settings.coreFrequency);
        s.SetDampingRatio(settings.coreDamping);
        s.SetDistance(Vec2::Distance(p.transform().position().xy(), centre));
    }
    if (!IsActiveAndEnabled()) OnDisable();
}

void SoftBody2D::Start() {
    if (!IsBuilt()) Build();
    Follow();
    UpdateMesh();
}

// --- Following -----------------------------------------------------------------------------------

void SoftBody2D::Follow() {
    if (!IsBuilt()) return;
    const Vec2 c = Centre();
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    Transform& t = transform();
    const Vec3 p = t.position();
    if (p.x != c.x || p.y != c.y) t.SetPosition({c.x, c.y, p.z});
}

void SoftBody2D::FixedUpdate() { Follow(); }

// Contacts are delivered before the frame's updates: the object is put where its bodies are, so
// whoever reads its position in the call finds it there.
void SoftBody2D::OnCollisionEnter2D(const Collision2D&) { Follow(); }
void SoftBody2D::OnTriggerEnter2D(Collider2D&) { Follow(); }

void SoftBody2D::LateUpdate() {
    Follow();
    UpdateMesh();
}

void SoftBody2D::UpdateMesh() {
    MeshRenderer* m = mesh();
    if (!m) return;
    if (sprite && m->sprite != sprite) m->sprite = sprite;
    const Transform& t = transform();
    const size_t n = rt_.points.size();
    const Rect local = sprite ? sprite->LocalBounds() : Rect{-0.5f, -0.5f, 1, 1};
    const Vec2 mid{local.x + local.w / 2, local.y + local.h / 2};
    auto uvAt = [](float a) { return Vec2{0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}; };

    // The rim: each point's outer edge, and a smooth point between each two.
    static thread_local std::vector<Vec2> rim;
    rim.clear();
    if (n > 0) {
        const Vec2 c = Centre();
        for (size_t i = 0; i < n; ++i) {
            const GameObject* p = rt_.points[i].Get();
            if (!p) return;  // being taken apart
            const Vec2 q = p->transform().position().xy();
            rim.push_back(q + (q - c).Normalized() * rt_.pointRadius);
        }
    }
    const size_t rimCount = n > 0 ? 2 * n : 32;
    bool uvsDue = rt_.uvsWrittenOn != m || rt_.uvsForBuiltRing != (n > 0);
    if (m->vertices.size() != rimCount + 1 || m->uvs.size() != rimCount + 1) {
        m->vertices.assign(rimCount + 1, {});
        m->uvs.assign(rimCount + 1, {});
        m->indices.clear();
        m->indices.reserve(rimCount * 3);
        for (size_t k = 0; k < rimCount; ++k)
            m->indices.insert(m->indices.end(), {0, int(1 + k), int(1 + (k + 1) % rimCount)});
        uvsDue = true;
    }
    rt_.uvsWrittenOn = m;
    rt_.uvsForBuiltRing = n > 0;
    m->uvs[0] = {0.5f, 0.5f};
    if (n == 0) {
        // Not built: the sprite as a round mesh at rest.
        m->vertices[0] = mid;
        for (size_t k = 0; k < rimCount; ++k) {
            const float a = float(k) * 2 * kPi / float(rimCount);
            m->vertices[k + 1] = mid + Vec2{local.w / 2 * std::cos(a), local.h / 2 * std::sin(a)};
            if (uvsDue) m->uvs[k + 1] = uvAt(a);
        }
        return;
    }
    auto toLocal = [&](Vec2 w) { return t.InverseTransformPoint({w.x, w.y, 0}).xy(); };
    const GameObject* core = rt_.core.Get();
    m->vertices[0] = toLocal(core ? core->transform().position().xy() : Centre());
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = rim[(i + n - 1) % n], b = rim[i], c = rim[(i + 1) % n], d = rim[(i + 2) % n];
        m->vertices[1 + 2 * i] = toLocal(b);
        m->vertices[2 + 2 * i] = toLocal(Catmull(a, b, c, d));
        if (!uvsDue) continue;
        const float a0 = rt_.angles[i], a1 = rt_.angles[(i + 1) % n] + (i + 1 == n ? 2 * kPi : 0);
        m->uvs[1 + 2 * i] = uvAt(a0);
        m->uvs[2 + 2 * i] = uvAt((a0 + a1) / 2);
    }
}

// --- Lifetime ------------------------------------------------------------------------------------

void SoftBody2D::OnEnable() {
    for (auto& h : rt_.points)
        if (GameObject* p = h.Get()) p->SetActive(true);
    if (GameObject* c = rt_.core.Get()) c->SetActive(true);
}

void SoftBody2D::OnDisable() {
    for (auto& h : rt_.points)
        if (GameObject* p = h.Get()) p->SetActive(false);
    if (GameObject* c = rt_.core.Get()) c->SetActive(false);
}

void SoftBody2D::OnDestroy() {
    for (auto& h : rt_.points)
        if (GameObject* p = h.Get(); p && !p->IsDestroying()) p->world().Destroy(*p);
    if (GameObject* c = rt_.core.Get(); c && !c->IsDestroying()) c->world().Destroy(*c);
    rt_.points.clear();
    rt_.bodies.clear();
    rt_.uvsWrittenOn = nullptr;
}

}  // namespace rv
