#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace rv {
namespace {

float& Axis(Vec2& v, int a) { return a == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int a) { return a == 0 ? v.x : v.y; }

// How far past its bounds a dragged Elastic content shows when the finger is `over` units past them:
// it follows less and less, never more than the view's size.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return over;
    const float a = std::fabs(over);
    return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from current towards target (the usual game-engine smoothing step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::ContentBounds(Bounds& c, Bounds& v) const {
    RectTransform* view = View();
    RectTransform* ct = content.Get();
    if (!view || !ct) return false;
    const Rect vr = view->rect();
    v = {{vr.x, vr.y}, {vr.x + vr.w, vr.y + vr.h}};
    Vec2 corners[4];
    ct->GetWorldCorners(corners);
    c.min = c.max = view->ScreenToLocal(corners[0]);
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = view->ScreenToLocal(corners[i]);
        c.min = {std::min(c.min.x, p.x), std::min(c.min.y, p.y)};
        c.max = {std::max(c.max.x, p.x), std::max(c.max.y, p.y)};
    }
    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    const Vec2 pivot = ct->pivot();
    for (int a = 0; a < 2; ++a) {
        const float excess = Axis(v.Size(), a) - Axis(c.Size(), a);
        if (excess > 0) {
            Axis(c.min, a) -= excess * Axis(pivot, a);
            Axis(c.max, a) += excess * (1 - Axis(pivot, a));
        }
    }
    return true;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == ScrollMovement::Unrestricted) return offset;
    Bounds c, v;
    if (!ContentBounds(c, v)) return offset;
    c.min += delta;
    c.max += delta;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        const float minOffset = Axis(v.min, a) - Axis(c.min, a);
        const float maxOffset = Axis(v.max, a) - Axis(c.max, a);
        if (minOffset < -0.001f)
            Axis(offset, a) = minOffset;
        else if (maxOffset > 0.001f)
            Axis(offset, a) = maxOffset;
    }
    return offset;
}

Vec2 ScrollRect::ContentPosition() const {
    RectTransform* ct = content.Get();
    return ct ? ct->anchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* ct = content.Get();
    if (!ct) return;
    const Vec2 cur = ct->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) ct->SetAnchoredPosition(p);
}

Vec2 ScrollRect::normalizedPosition() const {
    Bounds c, v;
    Vec2 out{};
    if (!ContentBounds(c, v)) return out;
    for (int a = 0; a < 2; ++a) {
        const float hidden = Axis(c.Size(), a) - Axis(v.Size(), a);
        if (std::fabs(hidden) < 0.001f)
            Axis(out, a) = Axis(v.min, a) > Axis(c.min, a) + 0.001f ? 1.0f : 0.0f;
        else
            Axis(out, a) = (Axis(v.min, a) - Axis(c.min, a)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    // Tiles added this frame: lay the content out first, so its size is known.
    if (RectTransform* ct = content.Get())
        if (auto* lg = ct->gameObject().GetComponent<LayoutGroup>(); lg && lg->enabled()) lg->Apply();
    Bounds c, v;
    if (!ContentBounds(c, v)) return;
    Vec2 pos = ContentPosition();
    for (int a = 0; a < 2; ++a) {
        const float hidden = Axis(c.Size(), a) - Axis(v.Size(), a);
        const float newMin = Axis(v.min, a) - math::Clamp01(Axis(p, a)) * hidden;
        Axis(pos, a) += newMin - Axis(c.min, a);
        Axis(velocity_, a) = 0;
    }
    SetContentPosition(pos);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!view || !content) return;
    pointerStart_ = view->ScreenToLocal(e.position);
    contentStart_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!dragging_ || !view || !content) return;
    const Vec2 local = view->ScreenToLocal(e.position);
    Vec2 pos = contentStart_ + (local - pointerStart_);
    const Vec2 offset = CalculateOffset(pos - ContentPosition());
    pos += offset;
    if (movementType == ScrollMovement::Elastic) {
        const Rect vr = view->rect();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, vr.w);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, vr.h);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (dragging_ || !content) return;
    // A vertical list scrolls with the wheel's main axis; a horizontal one takes it too when the
    // wheel has no sideways turn. Turning the wheel away from the player shows what lies above.
    Vec2 d = e.scrollDelta;
    if (!vertical && d.x == 0) d = {-d.y, 0};
    const Vec2 delta{horizontal ? -d.x * scrollSensitivity : 0, vertical ? -d.y * scrollSensitivity : 0};
    velocity_ = {};
    Vec2 pos = ContentPosition() + delta;
    if (movementType != ScrollMovement::Unrestricted) pos += CalculateOffset(pos - ContentPosition());
    SetContentPosition(pos);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    const Vec2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 pos = ContentPosition();
        for (int a = 0; a < 2; ++a) {
            float& vel = Axis(velocity_, a);
            if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
                vel = 0;
                continue;
            }
            if (movementType == ScrollMovement::Elastic && Axis(offset, a) != 0) {
                const float cur = Axis(pos, a);
                Axis(pos, a) = SmoothDamp(cur, cur + Axis(offset, a), vel, elasticity, dt);
                if (std::fabs(vel) < 1) vel = 0;
            } else if (inertia) {
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                Axis(pos, a) += vel * dt;
            } else {
                vel = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) pos += CalculateOffset(pos - ContentPosition());
        SetContentPosition(pos);
    }
    const Vec2 now = ContentPosition();
    if (dragging_ && inertia && hasPrevious_) {
        const Vec2 fresh = (now - previousPosition_) / dt;
        velocity_ = math::Lerp(velocity_, fresh, std::min(1.0f, dt * 10));
    }
    if (hasPrevious_ && now != previousPosition_) onValueChanged.Invoke(normalizedPosition());
    previousPosition_ = now;
    hasPrevious_ = true;
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

}  // namespace rv
