#pragma once
// Plays named states on its object: each state is a clip with a speed, and a one-shot state can name
// the state that follows it. The default state (a looping idle, say) starts whenever the object
// becomes active. Playing the state that is already running lets it run on; Restart, or Play with a
// normalized time, starts it from that point. A switched-off animator holds its object still where
// it stands and carries on from there when switched on again (an object that becomes active again
// starts its default state afresh). Animators advance after the tweens and before late update (AnimatorSystem), so
// their values win over tweens and late update wins over them.
//
//   auto& anim = go.AddComponent<Animator>();
//   anim.AddState("WheelButtonIdle", idleClip);                 // looping clip
//   anim.AddState("ArrowShake", shakeClip, "ArrowIdle");        // one-shot, then back to idle
//   anim.defaultState = "WheelButtonIdle";
//   anim.Play("WheelButtonIdle", 0, 0.2f);                       // from 20 % of its length
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace rv {

class CanvasGroup;
class Graphic;
class Image;
class SpriteRenderer;

struct AnimatorState {
    std::string name;
    ClipPtr clip;
    /// For a one-shot clip: the state that follows when it ends ("" stays on its last frame).
    std::string next;
    /// Playback speed, 1 normal.
    float speed = 1;
};

class Animator : public ComponentT<Animator> {
public:
    /// Started (from its beginning) whenever the object becomes active; "" for none.
    std::string defaultState;
    /// Advance on real time (runs while the game's time scale is 0).
    bool unscaledTime = false;

    /// Adds a state (a later one with the same name replaces it).
    Animator& AddState(std::string name, ClipPtr clip, std::string next = {}, float speed = 1);
    bool HasState(std::string_view name) const;

    /// Plays the state; when it is the running one it runs on undisturbed. Unknown names are logged.
    void Play(std::string_view name);
    /// Plays the state from `normalizedTime` (0 start, 1 end) of its length, even when it runs.
    /// There is one layer; `layer` must be 0.
    void Play(std::string_view name, int layer, float normalizedTime);
    /// Plays the state from its beginning.
    void Restart(std::string_view name) { Play(name, 0, 0); }
    /// Stops on the frame shown now (the state stays current).
    void Stop();

    /// Name of the current state ("" before any).
    std::string_view CurrentState() const;
    /// The current state is `name` and it has not come to its end.
    bool IsPlaying(std::string_view name) const;
    /// Time in the current state over its length: counts up past 1 while a loop repeats.
    float NormalizedTime() const;
    /// Seconds of the current state's clip at its speed (0 before any state).
    float CurrentStateLength() const;
    /// A one-shot without a next state that reached its end (or a stopped state).
    bool IsFinished() const { return finished_; }

    /// Moves the current state on by `dt` seconds and applies it. Called by AnimatorSystem.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Enabled animators of the current world, for AnimatorSystem.
    static const std::vector<Animator*>& Live();

private:
    // The neighbours an animator drives (its object's first of each kind), looked up again when the
    // object's components change; a copy looks up its own.
    struct Targets {
        Targets() = default;
        Targets(const Targets&) {}
        Targets& operator=(const Targets&) { return *this; }
        bool valid = false;
        uint32_t version = 0;  // the object's componentsVersion() they were found at
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        Image* image = nullptr;
        SpriteRenderer* spriteRenderer = nullptr;
    };

    int IndexOf(std::string_view name) const;
    void Enter(int index, float seconds);
    void Apply();
    const Targets& CurrentTargets();

    std::vector<AnimatorState> states_;
    int current_ = -1;
    float elapsed_ = 0;  // seconds into the current state
    bool finished_ = false;
    Vec2 appliedOffset_{};         // the part of the local position this animator added
    bool resumeOnEnable_ = false;  // switched off by its own flag, not by its object going inactive
    Targets targets_;
};

}  // namespace rv
