#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace rv {
namespace {

constexpr int kMaxConvexCorners = 8;  // the most corners one physics polygon takes

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

// Counter-clockwise outline: every turn goes left (straight runs allowed).
bool IsConvex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < -1e-7f) return false;
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    if (points_.size() < 3) {
        RV_LOG_WARN("PHYSICS", "polygon collider on \"%s\" has %zu points; it needs three", gameObject().name().c_str(),
                    points_.size());
        return;
    }
    std::vector<Vec2> p(points_);
    const Vec2 o = offset();
    for (Vec2& v : p) v += o;
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (IsConvex(p) && p.size() <= size_t(kMaxConvexCorners)) {
        sink.Polygon(p.data(), int(p.size()));
        return;
    }
    // Ear clipping: cut off a corner that holds no other corner until a triangle is left.
    std::vector<Vec2> rest = p;
    size_t guard = rest.size() * rest.size();
    size_t i = 0;
    while (rest.size() > 3 && guard-- > 0) {
        const size_t n = rest.size();
        const Vec2 a = rest[(i + n - 1) % n], b = rest[i % n], c = rest[(i + 1) % n];
        bool ear = Cross(a, b, c) > 1e-9f;
        for (size_t k = 0; ear && k < n; ++k) {
            const Vec2 q = rest[k];
            if (q == a || q == b || q == c) continue;
            if (InTriangle(q, a, b, c)) ear = false;
        }
        if (ear) {
            const Vec2 tri[3] = {a, b, c};
            sink.Polygon(tri, 3);
            rest.erase(rest.begin() + long(i % n));
        } else {
            ++i;
        }
    }
    if (rest.size() == 3) {
        sink.Polygon(rest.data(), 3);
    } else {
        RV_LOG_WARN("PHYSICS", "polygon collider on \"%s\" crosses itself; part of it is left out",
                    gameObject().name().c_str());
    }
}

}  // namespace rv
