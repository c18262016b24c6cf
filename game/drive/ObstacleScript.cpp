#include "game/drive/ObstacleScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/Utilities.h"

namespace rovanta {

namespace {
bool UnderDefence() { return Utilities::currentHopperState == HopperStateDefence; }

// One frame of a quadratic ease-out towards `to` over `seconds`, begun afresh every frame: each frame
// closes the same share of the remaining gap.
float EaseTowards(float from, float to, float seconds) {
    const float u = seconds > 0 ? rv::Time::DeltaTime() / seconds : 1;
    return from + (to - from) * rv::EaseValue(rv::Ease::OutQuad, u > 1 ? 1 : u);
}
}  // namespace

void ObstacleScript::Start() { sr = gameObject().GetComponent<rv::SpriteRenderer>(); }

void ObstacleScript::Update() {
    if (!UnderDefence() || Utilities::lastPerkTimeDurationRemain > kBlinkFrom || isBlinking) return;
    rv::SpriteRenderer* r = sr.Get();
    if (!r) return;
    isBlinking = true;
    rv::Handle<rv::SpriteRenderer> h(r);
    auto set = [h](float a) {
        if (rv::SpriteRenderer* s = h.Get()) s->color.a = a;
    };
    // The loop runs for the rest of the piece's life, also after Defence has ended.
    // Each blink: full opacity at once, then a fade to translucent.
    rv::tween::NewSequence()
        .Append(rv::tween::Float(1, kDefenceAlpha, kBlinkSeconds, set).SetEase(rv::Ease::OutQuad))
        .SetLoops(-1, rv::LoopType::Restart)
        .SetTarget(gameObject());
}

void ObstacleScript::LateUpdate() {
    rv::SpriteRenderer* r = sr.Get();
    if (!r) return;
    if (!UnderDefence())
        r->color.a = EaseTowards(r->color.a, 1, kShowSeconds);
    else if (Utilities::lastPerkTimeDurationRemain > kBlinkFrom)
        r->color.a = EaseTowards(r->color.a, kDefenceAlpha, kHideSeconds);
}

}  // namespace rovanta
