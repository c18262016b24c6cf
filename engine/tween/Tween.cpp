#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace rv {

using namespace tweening;

// --- Tween handle ---------------------------------------------------------------------------------

bool Tween::IsActive() const { return Manager().Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const Record* r = Manager().Find(*this);
    return r && !r->paused && r->phase == Phase::Running;
}

bool Tween::IsComplete() const {
    const Record* r = Manager().Find(*this);
    return r && r->phase == Phase::Complete;
}

float Tween::Duration() const {
    const Record* r = Manager().Find(*this);
    return r ? r->duration : 0.0f;
}

float Tween::Elapsed() const {
    const Record* r = Manager().Find(*this);
    return r ? r->pos : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (Record* r = Manager().Find(*this)) {
        r->ease = ease;
        r->curve = nullptr;
        r->easeSet = true;
    }
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (Record* r = Manager().Find(*this)) {
        r->curve = std::move(curve);
        r->easeSet = true;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Record* r = Manager().Find(*this)) {
        r->delay = std::max(0.0f, seconds);
        if (!r->started) r->delayLeft = r->delay;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Record* r = Manager().Find(*this)) {
        r->loops = loops < 0 ? -1 : std::max(1, loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (Record* r = Manager().Find(*this)) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const GameObject& target) {
    if (Record* r = Manager().Find(*this)) {
        r->hasTarget = true;
        r->targetId = target.Id();
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (Record* r = Manager().Find(*this)) r->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Record* r = Manager().Find(*this)) r->relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (Record* r = Manager().Find(*this)) r->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Record* r = Manager().Find(*this)) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (Record* r = Manager().Find(*this)) r->onStep = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Record* r = Manager().Find(*this)) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (Record* r = Manager().Find(*this)) r->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (Manager().Find(*this)) Manager().KillOrComplete(id_, complete);
}

void Tween::Restart() {
    if (Manager().Find(*this)) Manager().Restart(id_);
}

void Tween::Pause() {
    if (Record* r = Manager().Find(*this)) r->paused = true;
}

void Tween::Play() {
    if (Record* r = Manager().Find(*this)) r->paused = false;
}

void Tween::Complete() {
    if (Manager().Find(*this)) Manager().Complete(id_);
}

void Tween::Goto(float seconds, bool andPlay) {
    if (Manager().Find(*this)) Manager().Goto(id_, seconds, andPlay);
}

// --- System ---------------------------------------------------------------------------------------

void TweenSystem::AfterUpdate(float dt, float unscaledDt) { Manager().Update(dt, unscaledDt); }

void TweenSystem::ObjectDestroyed(GameObject& go) { Manager().ObjectDestroyed(go.Id()); }

}  // namespace rv
