#include "game/ferry/BubbleScript.h"

#include <charconv>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Utilities.h"

namespace rovanta {

void BubbleScript::Start() {
    isScored = false;
    if (rv::GameObject* label = gameObject().world().Find("RetryCanvas/HUDPanel/ScoreText"))
        scoreText = label->GetComponent<rv::Label>();
    meshRenderer = gameObject().GetComponent<rv::MeshRenderer>();
}

// One frame of a quadratic ease-out towards `alpha` over `seconds`, begun afresh every frame.
void BubbleScript::FadeTowards(float alpha, float seconds) {
    rv::MeshRenderer* m = meshRenderer.Get();
    if (!m) return;
    const float u = seconds > 0 ? rv::Time::DeltaTime() / seconds : 1;
    m->color.a += (alpha - m->color.a) * rv::EaseValue(rv::Ease::OutQuad, u > 1 ? 1 : u);
}

void BubbleScript::StartBlink() {
    isBlinking = true;
    rv::Handle<rv::MeshRenderer> h = meshRenderer;
    // Each blink: solid at once, then a fade to translucent; it runs until the bubble goes.
    rv::tween::NewSequence()
        .Append(rv::tween::Float(1, kFadedAlpha, kBlinkSeconds,
                                 [h](float a) {
                                     if (rv::MeshRenderer* m = h.Get()) m->color.a = a;
                                 })
                    .SetEase(rv::Ease::OutQuad))
        .SetLoops(-1, rv::LoopType::Restart)
        .SetTarget(gameObject());
}

void BubbleScript::Update() {
    const bool defence = Utilities::currentHopperState == HopperStateDefence;
    if (isScored && isBlinking) return;
    if (isScored) {
        FadeTowards(kFadedAlpha, kFadeSeconds);
    } else if (defence && Utilities::lastPerkTimeDurationRemain <= kBlinkFrom) {
        if (!isBlinking) StartBlink();
    } else if (defence) {
        FadeTowards(kFadedAlpha, kFadeSeconds);
    } else {
        FadeTowards(1, kShowSeconds);
    }
}

void BubbleScript::OnCollisionEnter2D(const rv::Collision2D&) {
    if (isScored) return;
    // Off the screen's width a touch does not count; a later one inside it may.
    const rv::Vec3 p = transform().position();
    if (p.x < 0 || p.x > Utilities::GetScreenSize().x) return;
    isScored = true;
    if (Utilities::currentGameState != GameStateInGame) return;
    MusicBox::PlaySound(SoundNames::kPlusOne, 0, 0.05f);
    rv::Handle<BubbleScript> self(this);
    rv::tween::NewSequence()
        .AppendInterval(kBoomDelay)
        .AppendCallback([self] {
            if (BubbleScript* b = self.Get()) b->DoBubbleBoom();
        })
        .SetTarget(gameObject());
    if (rv::Label* label = scoreText.Get()) {
        const std::string& t = label->text();
        int score = 0;
        std::from_chars(t.data(), t.data() + t.size(), score);
        label->SetText(std::to_string(score + 1));
    }
    if (const rv::GameObject* templ = plusOneGO.Get()) {
        rv::GameObject& plus = gameObject().world().Instantiate(*templ);
        plus.transform().SetPosition({p.x, p.y - kPlusOneDrop, 0});
        plus.SetActive(true);
        float life = 0;
        if (auto* anim = plus.GetComponent<rv::Animator>()) {
            anim->Restart("PlusOneAppearance");
            life = anim->CurrentStateLength();
        }
        plus.world().Destroy(plus, life);
    }
}

void BubbleScript::DoBubbleBoom() {
    rv::GameObject& self = gameObject();
    if (self.IsDestroying()) return;
    if (const rv::GameObject* templ = bubbleBoomGO.Get()) {
        rv::GameObject& boom = self.world().Instantiate(*templ);
        const rv::Vec3 p = transform().position();
        boom.transform().SetPosition({p.x, p.y, 0});
        // The burst is drawn at the bubble's size.
        const rv::Vec3 s = transform().lossyScale();
        boom.transform().SetLocalScale({s.x, s.y, 1});
        boom.SetActive(true);
        rv::Handle<rv::GameObject> h(&boom);
        rv::tween::NewSequence()
            .AppendInterval(kBoomLife)
            .AppendCallback([h] {
                if (rv::GameObject* b = h.Get()) b->world().Destroy(*b);
            })
            .SetTarget(boom);
    }
    Utilities::bubbles.Remove(self);
    self.world().Destroy(self);
}

void BubbleScript::RemapReferences(const rv::CloneMap& map) {
    scoreText = map.Remap(scoreText);
    meshRenderer = map.Remap(meshRenderer);
    plusOneGO = map.Remap(plusOneGO);
    bubbleBoomGO = map.Remap(bubbleBoomGO);
}

}  // namespace rovanta
