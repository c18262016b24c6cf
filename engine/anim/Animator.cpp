#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace rv {
namespace {
std::vector<Animator*>& Registry() {
    static std::vector<Animator*> live;
    return live;
}
}  // namespace

const std::vector<Animator*>& Animator::Live() { return Registry(); }

Animator& Animator::AddState(std::string name, ClipPtr clip, std::string next, float speed) {
    AnimatorState s{std::move(name), std::move(clip), std::move(next), speed};
    const int i = IndexOf(s.name);
    if (i >= 0)
        states_[size_t(i)] = std::move(s);
    else
        states_.push_back(std::move(s));
    return *this;
}

int Animator::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

bool Animator::HasState(std::string_view name) const { return IndexOf(name) >= 0; }

std::string_view Animator::CurrentState() const {
    return current_ >= 0 ? std::string_view(states_[size_t(current_)].name) : std::string_view();
}

bool Animator::IsPlaying(std::string_view name) const { return current_ >= 0 && !finished_ && CurrentState() == name; }

float Animator::CurrentStateLength() const {
    if (current_ < 0) return 0;
    const AnimatorState& s = states_[size_t(current_)];
    const float len = s.clip ? s.clip->length : 0;
    return s.speed > 0 ? len / s.speed : len;
}

float Animator::NormalizedTime() const {
    if (current_ < 0) return 0;
    const AnimatorState& s = states_[size_t(current_)];
    const float len = s.clip ? s.clip->length : 0;
    return len > 0 ? elapsed_ / len : 1;
}

void Animator::Play(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0) {
        RV_LOG_WARN("ANIM", "%s has no state \"%.*s\"", gameObject().name().c_str(), int(name.size()), name.data());
        return;
    }
    if (i == current_ && !finished_) return;  // already running: let it run on
    Enter(i, 0);
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    if (layer != 0)
        RV_LOG_WARN("ANIM", "%s: layer %d asked; animators have one layer", gameObject().name().c_str(), layer);
    const int i = IndexOf(name);
    if (i < 0) {
        RV_LOG_WARN("ANIM", "%s has no state \"%.*s\"", gameObject().name().c_str(), int(name.size()), name.data());
        return;
    }
    const AnimatorState& s = states_[size_t(i)];
    const float len = s.clip ? s.clip->length : 0;
    Enter(i, std::max(0.0f, normalizedTime) * len);
}

void Animator::Stop() { finished_ = true; }

void Animator::Enter(int index, float seconds) {
    current_ = index;
    elapsed_ = 0;
    finished_ = false;
    // A one-shot started past its end goes on to what follows it at once.
    Advance(seconds);
}

void Animator::Advance(float dt) {
    if (current_ < 0 || finished_) return;
    // A few hops at most: one-shots that follow each other within one frame.
    for (int hop = 0; hop < 8; ++hop) {
        const AnimatorState& s = states_[size_t(current_)];
        const ClipPtr& clip = s.clip;
        if (!clip || clip->length <= 0) {
            finished_ = true;
            break;
        }
        elapsed_ += dt * s.speed;
        dt = 0;
        if (clip->loop || elapsed_ < clip->length) break;
        // A one-shot came to its end.
        const float over = (elapsed_ - clip->length) / (s.speed != 0 ? s.speed : 1);
        const int next = s.next.empty() ? -1 : IndexOf(s.next);
        if (next < 0) {
            if (!s.next.empty())
                RV_LOG_WARN("ANIM", "%s: state \"%s\" goes on to unknown \"%s\"", gameObject().name().c_str(),
                            s.name.c_str(), s.next.c_str());
            elapsed_ = clip->length;
            Apply();
            finished_ = true;
            return;
        }
        // The finished state shows its last frame, then the next one takes over from there.
        elapsed_ = clip->length;
        Apply();
        current_ = next;
        elapsed_ = 0;
        dt = over;
    }
    Apply();
}

void Animator::Apply() {
    if (current_ < 0) return;
    const AnimatorState& s = states_[size_t(current_)];
    if (!s.clip) return;
    const AnimationClip& c = *s.clip;
    float t = elapsed_;
    if (c.loop && c.length > 0) t = std::fmod(elapsed_, c.length);
    Transform& tr = transform();

    if (!c.scale.empty()) {
        const Vec2 v = AnimationClip::Sample(c.scale, t);
        tr.SetLocalScale({v.x, v.y, tr.localScale().z});
    }
    if (!c.rotation.empty()) tr.SetLocalRotation(AnimationClip::Sample(c.rotation, t));
    // Offsets move the object relative to wherever it stands, so other movers still work under them;
    // a state without offsets puts the object back where it would stand without the animator.
    const Vec2 off = c.offset.empty() ? Vec2{} : AnimationClip::Sample(c.offset, t);
    if (off != appliedOffset_) {
        tr.Translate(Vec3(off - appliedOffset_));
        appliedOffset_ = off;
    }
    if (!c.alpha.empty()) {
        const float a = AnimationClip::Sample(c.alpha, t);
        const Targets& to = CurrentTargets();
        if (to.group)
            to.group->alpha = a;
        else if (to.graphic)
            to.graphic->color.a = a;
        else if (to.spriteRenderer)
            to.spriteRenderer->color.a = a;
    }
    if (!c.sprites.empty()) {
        const SpritePtr& sp = AnimationClip::Sample(c.sprites, t);
        const Targets& to = CurrentTargets();
        if (to.image) {
            if (to.image->sprite != sp) to.image->sprite = sp;
        } else if (to.spriteRenderer) {
            if (to.spriteRenderer->sprite != sp) to.spriteRenderer->sprite = sp;
        }
    }
}

const Animator::Targets& Animator::CurrentTargets() {
    const GameObject& go = gameObject();
    if (targets_.valid && targets_.version == go.componentsVersion()) return targets_;
    targets_.group = go.GetComponent<CanvasGroup>();
    targets_.graphic = go.GetComponent<Graphic>();
    targets_.image = go.GetComponent<Image>();
    targets_.spriteRenderer = go.GetComponent<SpriteRenderer>();
    targets_.version = go.componentsVersion();
    targets_.valid = true;
    return targets_;
}

void Animator::OnEnable() {
    Registry().push_back(this);
    // Switched back on while its object stayed active: carry on from where it held.
    const bool resume = resumeOnEnable_ && current_ >= 0;
    resumeOnEnable_ = false;
    if (!resume && !defaultState.empty()) {
        const int i = IndexOf(defaultState);
        if (i >= 0)
            Enter(i, 0);
        else
            RV_LOG_WARN("ANIM", "%s: no default state \"%s\"", gameObject().name().c_str(), defaultState.c_str());
    }
}

void Animator::OnDisable() {
    resumeOnEnable_ = !enabled();
    auto& v = Registry();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Animator::OnDestroy() { OnDisable(); }

}  // namespace rv
