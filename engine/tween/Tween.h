#pragma once
// Tweens: values moved over time by an easing curve, and sequences of them.
//
//   tween::MoveY(go, 3.0f, 0.5f).SetEase(Ease::OutQuad).OnComplete([] { ... });
//   Sequence s = tween::NewSequence();
//   s.Append(tween::Scale(go, 1.2f, 0.1f)).Append(tween::Scale(go, 1.0f, 0.1f)).AppendInterval(2).SetLoops(-1);
//
// Tweens live in one process-wide manager and are updated by TweenSystem after the frame's Update:
// first those on scaled time, then those on real (unscaled) time. A tween bound to a target object
// stops, untouched, once that object is destroyed; tweens without a target, or whose target survives
// scene loads, go on across a load. Several tweens on one property run side by side; the one updated
// later in the frame wins. Durations are seconds. A new tween eases with OutQuad unless told otherwise
// (a sequence's own timeline runs linearly unless given an ease). A tween takes its start value from
// its getter when it first runs (after its delay); callbacks may make and kill tweens, their own too.
// A tween made during the tween update starts with the next frame's update.
//
// The module: Ease.h (the curves), this header (the Tween and Sequence handles, the makers in
// namespace tween, TweenSystem), TweenManager (the records and the frame update behind the handles);
// Tween.cpp, Sequence.cpp and TweenMakers.cpp hold the handles, the sequence building and the makers.
#include <cstdint>
#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace rv {

enum class LoopType { Restart, Yoyo, Incremental };

/// A reference to a tween or sequence in the manager. It reads inactive once the tween was killed
/// (or completed with auto-kill on). Copies refer to the same tween.
class Tween {
public:
    Tween() = default;

    [[nodiscard]] bool IsActive() const;    // exists (not killed)
    [[nodiscard]] bool IsPlaying() const;   // active, not paused, not complete
    [[nodiscard]] bool IsComplete() const;  // all loops done (kept only with SetAutoKill(false))
    /// Seconds of one loop, delay excluded.
    [[nodiscard]] float Duration() const;
    /// Seconds played in the current loop.
    [[nodiscard]] float Elapsed() const;

    Tween& SetEase(Ease ease);
    /// A custom curve instead of the named ones.
    Tween& SetEase(std::function<float(float)> curve);
    /// Waits this many seconds before starting (once, not per loop).
    Tween& SetDelay(float seconds);
    /// loops = -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Real time instead of scaled time: runs while the game's time scale is 0 (a scaled tween then
    /// stands still and writes nothing).
    Tween& SetUnscaled(bool unscaled = true);
    /// Stops (untouched, no callbacks) when this object is destroyed. Object helpers set it themselves.
    Tween& SetTarget(const GameObject& target);
    /// Kept after completing (so it can be restarted) when false. Default true.
    Tween& SetAutoKill(bool autoKill);
    /// The end value is an offset from the start value taken when the tween starts (rotations then
    /// turn the full offset, several turns included, instead of the short way).
    Tween& SetRelative(bool relative = true);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);  // after each loop
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);  // on Kill and auto-kill, not when the target went

    /// Stops where it stands, without OnComplete. With complete = true it first jumps to its end (a
    /// sequence's callbacks on the way run) and calls OnComplete.
    void Kill(bool complete = false);
    /// Plays again from the start, also after completing (kept with SetAutoKill(false)): values are put
    /// back to their start at once and taken anew when it runs again (after its delay).
    void Restart();
    void Pause();
    void Play();
    /// Jumps to the end of all loops.
    void Complete();
    /// Jumps to `seconds` into the current loop.
    void Goto(float seconds, bool andPlay = false);

    uint32_t Id() const { return id_; }
    bool operator==(const Tween& o) const { return id_ == o.id_ && gen_ == o.gen_; }

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(uint32_t id, uint32_t gen) : id_(id), gen_(gen) {}
    uint32_t id_ = UINT32_MAX;
    uint32_t gen_ = 0;
};

/// A timeline of tweens, waits and callbacks. Tweens added to a sequence are driven by it (their own
/// loops and delay are taken into the sequence's timeline; their time setting is the sequence's).
/// Build it before it first runs: a started sequence takes nothing more. Endless loops of a tween
/// inside play once. The sequence stops, untouched, when the target of any tween in it is destroyed.
/// A callback runs once each time the timeline passes it (a yoyo loop passes it going back too).
class Sequence : public Tween {
public:
    Sequence() = default;
    /// After everything so far.
    Sequence& Append(Tween t);
    /// At the start of the last tween, wait or callback added.
    Sequence& Join(Tween t);
    /// At `atSeconds` from the start of the sequence.
    Sequence& Insert(float atSeconds, Tween t);
    Sequence& Prepend(Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    // Chaining from Tween keeps the Sequence type.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetUnscaled(bool unscaled = true) {
        Tween::SetUnscaled(unscaled);
        return *this;
    }
    Sequence& SetTarget(const GameObject& target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetAutoKill(bool autoKill) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence& SetDelay(float s) {
        Tween::SetDelay(s);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }

private:
    friend class TweenManager;
    using Tween::Tween;
};

namespace tween {

// --- Generic --------------------------------------------------------------------------------------
/// From the getter's value when the tween starts to `to`.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to, float duration);
Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
/// A plain float from `from` to `to`.
Tween Float(float from, float to, float duration, std::function<void(float)> setter);
/// Nothing but time passing (a wait; with OnComplete, a delayed call).
Tween Delay(float seconds, std::function<void()> then = {});
Sequence NewSequence();

// --- On objects (each sets the object as its target) ------------------------------------------
Tween Move(GameObject& go, Vec3 to, float duration, bool snapping = false);
Tween MoveX(GameObject& go, float to, float duration);
Tween MoveY(GameObject& go, float to, float duration);
Tween LocalMove(GameObject& go, Vec3 to, float duration);
Tween LocalMoveX(GameObject& go, float to, float duration);
Tween LocalMoveY(GameObject& go, float to, float duration);
Tween Scale(GameObject& go, Vec3 to, float duration);
Tween Scale(GameObject& go, float to, float duration);               // x and y; z kept
Tween Rotate(GameObject& go, float toDegrees, float duration);       // world rotation, shortest way
Tween LocalRotate(GameObject& go, float toDegrees, float duration);  // shortest way; relative: any turn
/// A float on an object's behalf (alpha, group opacity, volume): stops when the object goes.
Tween ObjectFloat(GameObject& go, std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration);
Tween ObjectColor(GameObject& go, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                  float duration);
/// Shakes the local position around where it was, then puts it back.
/// strength: world units; vibrato: shakes per second; randomness: 0..180 degrees of direction
/// change between shakes; snapping: whole units; fadeOut: the shakes die down towards the end.
/// Directions come from rv::random, so a seeded run shakes the same way.
Tween ShakePosition(GameObject& go, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(GameObject& go, float duration, float strengthDegrees, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
/// Scale out by `punch`, back past the start by `elasticity` (0..1) of it, dying down to the start.
Tween PunchScale(GameObject& go, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// --- Managing ---------------------------------------------------------------------------------
/// Kills every tween whose target is this object (not tweens inside sequences). Returns how many.
int Kill(const GameObject& target, bool complete = false);
/// Kills every tween (tests, process end).
void KillAll();
/// Tweens and sequences alive now (running, paused or kept); tweens inside sequences not counted.
int ActiveCount();

}  // namespace tween

/// Drives the tween manager from the world's frame: scaled tweens, then unscaled ones.
class TweenSystem final : public System {
public:
    int Order() const override { return -100; }  // before animators
    void AfterUpdate(float dt, float unscaledDt) override;
    void ObjectDestroyed(GameObject& go) override;
};

}  // namespace rv
