/*
 * Builds tween records and hands back handles to them. A maker has TweenManager create a record,
 * fills in target, goal values and options through At(id), and returns a handle. A start value
 * that isn't given here is read by the manager when the tween first runs, not when it is made.
 * Numbers travel in the float slots to[0] to to[3], and the Prop chosen here decides how the
 * manager's Read and Write map those slots. The kill and count functions pass straight through to
 * the manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace rv {

using namespace tweening;

// --- Makers ---------------------------------------------------------------------------------------

namespace tween {
namespace {

// A tween of a transform property of `go`, which is also its target.
Record& NewOn(GameObject& go, Prop prop, float duration, uint32_t& id) {
    // The comparison depends on the order of Prop: values from ShakeLocalPosition onward get
    // Kind::Shake, so Startup builds a list of offsets for them instead of a start-to-goal change.
    // A plain property placed after that point would take the shake path.
    id = Manager().Create(prop >= Prop::ShakeLocalPosition ? Kind::Shake : Kind::Value, prop, duration);
    Record& r = Manager().At(id);
    r.hasTarget = true;
    // The id is kept beside the pointer because the manager asks IsObjectAlive(targetId) before it
    // follows obj.
    r.targetId = go.Id();
    r.obj = &go;
    return r;
}

Tween ValueOn(GameObject& go, Prop prop, float duration, Vec3 to) {
    uint32_t id;
    Record& r = NewOn(go, prop, duration, id);
    r.to[0] = to.x, r.to[1] = to.y, r.to[2] = to.z;
    return TweenManager::Handle(id);
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    const uint32_t id = Manager().Create(Kind::Value, Prop::CustomFloat, duration);
    Record& r = Manager().At(id);
    r.custom = Accessor<float>{std::move(getter), std::move(setter)};
    r.to[0] = to;
    return TweenManager::Handle(id);
}

Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration) {
    const uint32_t id = Manager().Create(Kind::Value, Prop::CustomVec2, duration);
    Record& r = Manager().At(id);
    r.custom = Accessor<Vec2>{std::move(getter), std::move(setter)};
    r.to[0] = to.x, r.to[1] = to.y;
    return TweenManager::Handle(id);
}

Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration) {
    const uint32_t id = Manager().Create(Kind::Value, Prop::CustomVec3, duration);
    Record& r = Manager().At(id);
    r.custom = Accessor<Vec3>{std::move(getter), std::move(setter)};
    r.to[0] = to.x, r.to[1] = to.y, r.to[2] = to.z;
    return TweenManager::Handle(id);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    const uint32_t id = Manager().Create(Kind::Value, Prop::CustomColor, duration);
    Record& r = Manager().At(id);
    r.custom = Accessor<Color>{std::move(getter), std::move(setter)};
    r.to[0] = to.r, r.to[1] = to.g, r.to[2] = to.b, r.to[3] = to.a;
    return TweenManager::Handle(id);
}

Tween Float(float from, float to, float duration, std::function<void(float)> setter) {
    const uint32_t id = Manager().Create(Kind::Value, Prop::CustomFloat, duration);
    Record& r = Manager().At(id);
    // With no getter to ask, hasFrom is needed: Startup then copies from[] instead of calling
    // Read, which would give 0.
    r.custom = Accessor<float>{nullptr, std::move(setter)};
    r.hasFrom = true;
    r.from[0] = from;
    r.to[0] = to;
    return TweenManager::Handle(id);
}

Tween Delay(float seconds, std::function<void()> then) {
    // Prop::None has nothing to read or write, so Startup and Render return early for it and only
    // the clock runs until onComplete.
    const uint32_t id = Manager().Create(Kind::Value, Prop::None, seconds);
    Manager().At(id).onComplete = std::move(then);
    return TweenManager::Handle(id);
}

// The duration starts at 0 and grows in AddItem as items go in.
Sequence NewSequence() { return TweenManager::SequenceHandle(Manager().Create(Kind::Sequence, Prop::None, 0)); }

Tween Move(GameObject& go, Vec3 to, float duration, bool snapping) {
    Tween t = ValueOn(go, Prop::Position, duration, to);
    Manager().At(t.Id()).snapping = snapping;
    return t;
}
// A single-axis goal sits in slot 0, for Y as well: Read moves y into slot 0 and Write puts slot 0
// back into y.
Tween MoveX(GameObject& go, float to, float duration) { return ValueOn(go, Prop::PositionX, duration, {to, 0, 0}); }
Tween MoveY(GameObject& go, float to, float duration) { return ValueOn(go, Prop::PositionY, duration, {to, 0, 0}); }
Tween LocalMove(GameObject& go, Vec3 to, float duration) { return ValueOn(go, Prop::LocalPosition, duration, to); }
Tween LocalMoveX(GameObject& go, float to, float duration) { return ValueOn(go, Prop::LocalX, duration, {to, 0, 0}); }
Tween LocalMoveY(GameObject& go, float to, float duration) { return ValueOn(go, Prop::LocalY, duration, {to, 0, 0}); }
Tween Scale(GameObject& go, Vec3 to, float duration) { return ValueOn(go, Prop::Scale, duration, to); }
// Write keeps the object's current z for ScaleXY, so the 0 passed here has no effect.
Tween Scale(GameObject& go, float to, float duration) { return ValueOn(go, Prop::ScaleXY, duration, {to, to, 0}); }
Tween Rotate(GameObject& go, float toDegrees, float duration) {
    return ValueOn(go, Prop::Rotation, duration, {toDegrees, 0, 0});
}
Tween LocalRotate(GameObject& go, float toDegrees, float duration) {
    return ValueOn(go, Prop::LocalRotation, duration, {toDegrees, 0, 0});
}

Tween ObjectFloat(GameObject& go, std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration) {
    Tween t = To(std::move(getter), std::move(setter), to, duration);
    // A record with a target is found by KillTarget and ObjectDestroyed, and Advance drops it once
    // the object is gone. The accessors alone would not tie the tween to the object.
    t.SetTarget(go);
    return t;
}

Tween ObjectColor(GameObject& go, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                  float duration) {
    Tween t = To(std::move(getter), std::move(setter), to, duration);
    t.SetTarget(go);
    return t;
}

Tween ShakePosition(GameObject& go, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    uint32_t id;
    Record& r = NewOn(go, Prop::ShakeLocalPosition, duration, id);
    r.strength = strength;
    // Vibrato counts swings per second: BuildShake multiplies it by the duration, so 10 over 0.5
    // seconds gives 5 points.
    r.vibrato = std::max(1, vibrato);
    // Each swing turns by 180 degrees plus or minus this, so 180 already covers the full circle
    // and more would add nothing.
    r.randomness = std::clamp(randomness, 0.0f, 180.0f);
    r.snapping = snapping;
    r.fadeOut = fadeOut;
    return TweenManager::Handle(id);
}

Tween ShakeRotation(GameObject& go, float duration, float strengthDegrees, int vibrato, float randomness,
                    bool fadeOut) {
    uint32_t id;
    Record& r = NewOn(go, Prop::ShakeLocalRotation, duration, id);
    // A rotation uses slot 0 alone. BuildShake scales x by a cosine, so strengthDegrees is the
    // largest swing, not the size of each one.
    r.strength = {strengthDegrees, 0, 0};
    r.vibrato = std::max(1, vibrato);
    r.randomness = std::clamp(randomness, 0.0f, 180.0f);
    r.fadeOut = fadeOut;
    return TweenManager::Handle(id);
}

Tween PunchScale(GameObject& go, Vec3 punch, float duration, int vibrato, float elasticity) {
    uint32_t id;
    Record& r = NewOn(go, Prop::PunchScale, duration, id);
    r.strength = punch;
    r.vibrato = std::max(1, vibrato);
    // At 0 the scale never goes back past its start; at 1 a backward swing is as strong as a
    // forward one, apart from the fade.
    r.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return TweenManager::Handle(id);
}

// Returns how many tweens were ended. Tweens inside a sequence are passed over, as their sequence
// owns them.
int Kill(const GameObject& target, bool complete) { return Manager().KillTarget(target.Id(), complete); }

void KillAll() { Manager().KillAll(); }

int ActiveCount() { return Manager().ActiveCount(); }

}  // namespace tween

}  // namespace rv
