/*
 * Builds the coin button with its animation clips, then refreshes the balance and the look of the
 * pill on every frame. Two paths drive the one animator: Update picks idle, X2 or blink and starts
 * the pick when it differs from lastAnimationName, while UpdateCoinsWithSum restarts the money-up
 * jump directly. The jump leaves lastAnimationName alone, so an unchanged pick on the next frame
 * does not cut it short. The balance itself lives in Utilities; the label is only a view of it.
 */
#include "game/widgets/CoinButtonController.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/UiBind.h"
#include "engine/ui/UiFactory.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Utilities.h"
#include "game/widgets/ScreenLook.h"

namespace rovanta {

namespace {
// The button's size in canvas units, and the coin on its left end.
constexpr rv::Vec2 kButtonSize{330, 110};
constexpr float kCoinSize = 92;
// One look of the blink, seconds: the X2 tag and the plain pill take turns.
constexpr float kBlinkFrameSeconds = 0.15f;
// The money-up jump: up this far (canvas units) and this much larger, and back, in this many seconds.
constexpr float kMoneyUpRise = 24;
constexpr float kMoneyUpScale = 1.15f;
constexpr float kMoneyUpSeconds = 0.45f;
// The steady X2 look breathes a little so it is noticed.
constexpr float kX2BreathScale = 1.06f;
constexpr float kX2BreathSeconds = 0.8f;

// Only the money-up jump and the X2 breath touch the scale, so the press effect shows otherwise.
void AddStates(rv::Animator& anim) {
    rv::SpritePtr plain = rv::Sprites::Load("In Game/coinButton");
    rv::SpritePtr x2 = rv::Sprites::Load("In Game/coinButtonX2");

    // A single key holds the plain pill, so the clip's length of one second has no visible effect.
    auto idle = std::make_shared<rv::AnimationClip>(1.0f, true);
    idle->Sprite(0, plain);
    auto steady = std::make_shared<rv::AnimationClip>(kX2BreathSeconds, true);
    steady->Sprite(0, x2)
        .Scale(0, {1, 1})
        .Scale(kX2BreathSeconds * 0.5f, {kX2BreathScale, kX2BreathScale})
        .Scale(kX2BreathSeconds, {1, 1});
    // Each look lasts 0.15 s, so the loop repeats every 0.3 s.
    auto blink = std::make_shared<rv::AnimationClip>(2 * kBlinkFrameSeconds, true);
    blink->Sprite(0, x2).Sprite(kBlinkFrameSeconds, plain);
    // Plays once: the peak comes at 0.45 * 0.4 = 0.18 s and the way back takes the other 0.27 s.
    // Scale and offset end at their starting values because the idle clip that follows has no keys
    // for either.
    auto moneyUp = std::make_shared<rv::AnimationClip>(kMoneyUpSeconds, false);
    moneyUp->Sprite(0, plain)
        .Scale(0, {1, 1})
        .Scale(kMoneyUpSeconds * 0.4f, {kMoneyUpScale, kMoneyUpScale})
        .Scale(kMoneyUpSeconds, {1, 1})
        .Offset(0, {0, 0})
        .Offset(kMoneyUpSeconds * 0.4f, {0, kMoneyUpRise})
        .Offset(kMoneyUpSeconds, {0, 0});

    anim.AddState(CoinButtonController::coinButtonIdleAnimName, idle);
    anim.AddState(CoinButtonController::coinButtonX2AnimName, steady);
    anim.AddState(CoinButtonController::coinButtonBlinkAnimName, blink);
    // The last argument names the state that takes over when the jump ends; the other three loop
    // and need none.
    anim.AddState(CoinButtonController::coinButtonMoneyUpAnimName, moneyUp,
                  CoinButtonController::coinButtonIdleAnimName);
}
}  // namespace

CoinButtonController& CoinButtonController::AddToCanvas(rv::GameObject& parent, rv::Vec2 anchor, rv::Vec2 position) {
    rv::Button& button = rv::UiFactory::ButtonWithImage(parent, "CoinButton", rv::Sprites::Load("In Game/coinButton"),
                                                        anchor, position, kButtonSize);
    rv::GameObject& go = button.gameObject();
    go.AddComponent<rv::PressScale>(1.1f);
    // Measured from the left edge, the coin's centre is at 92 / 2 + 10 = 56, so it covers 10 to
    // 102. The label's centre is at 92 + 30 + 95 = 217 and its width 190, so it covers 122 to 312
    // of the 330. A change of kCoinSize moves both.
    rv::Image& coin = rv::UiFactory::Picture(go, "Coin", rv::Sprites::Load("In Game/coinIcon"), {0, 0.5f},
                                             {kCoinSize * 0.5f + 10, 0}, {kCoinSize, kCoinSize});
    coin.preserveAspect = true;
    // The coin lies over the button and must not take the touches meant for it.
    coin.raycastTarget = false;
    rv::Label& text = rv::UiFactory::Text(go, "CoinText", "0", 54, {0, 0.5f}, {kCoinSize + 30 + 95, 2}, {190, 90},
                                          look::kCloud);
    text.align = rv::TextAlign::Center;
    text.verticalAlign = rv::TextVerticalAlign::Middle;
    text.bold = true;
    text.wrap = false;
    // With wrapping off, a long balance shrinks from size 54 to fit its box, but not below 24.
    text.bestFit = true;
    text.minFontSize = 24;
    auto& anim = go.AddComponent<rv::Animator>();
    AddStates(anim);

    auto& self = go.AddComponent<CoinButtonController>();
    self.coinText = &text;
    // This is the button object's own image; no separate X2 child is made.
    self.x2CoinLabel = go.GetComponent<rv::Image>();
    rv::Bind(button.onClick, self, &CoinButtonController::OnCoinButtonTap);
    return self;
}

void CoinButtonController::Start() {
    // Replaces the "0" the label was built with before the first Update.
    if (rv::Label* l = coinText.Get()) l->SetText(Utilities::GetCoinsCountString());
}

void CoinButtonController::Update() {
    if (rv::Label* l = coinText.Get()) l->SetText(Utilities::GetCoinsCountString());
    ProcessX2EffectAnimation();
}

void CoinButtonController::ProcessX2EffectAnimation() {
    const char* chosen = coinButtonIdleAnimName;
    // The perk counts only during play. With 6 s left the steady look is chosen, at exactly 2.5 s
    // the blink, and outside play idle, even if the perk flag is still set.
    if (Utilities::isCoinX2 && Utilities::currentGameState == GameStateInGame)
        chosen = Utilities::x2CoinPerkTimeDurationRemain <= kBlinkSecondsLeft ? coinButtonBlinkAnimName
                                                                              : coinButtonX2AnimName;
    // Compares the text of the names. The empty starting value matches none of them, so the first
    // frame starts a state.
    if (lastAnimationName == chosen) return;
    lastAnimationName = chosen;
    PlayState(chosen);
}

void CoinButtonController::UpdateCoinsWithSum(int sum) {
    MusicBox::PlaySound(SoundNames::kCoinsPurchase, 0, 1);
    // Restart rather than Play, so a second payment during the jump begins it again.
    if (auto* anim = gameObject().GetComponent<rv::Animator>()) anim->Restart(coinButtonMoneyUpAnimName);
    if (sum <= 0) return;
    // The new total is stored before the ability to buy is worked out again. The label needs no
    // call here, as Update reads the balance.
    Utilities::UpdateCoinsCount(Utilities::CoinsCountPlus(sum));
    Utilities::UpdateIsAbilityToBuySomething();
}

void CoinButtonController::OnCoinButtonTap() {
    // AddToCanvas leaves this name empty, so a tap has an effect only after the owner of the
    // button sets it.
    if (previousSceneName.empty()) return;
    Utilities::UpdatePreviousSceneName(previousSceneName);
    gameObject().world().LoadScene(kShopSceneName);
}

void CoinButtonController::PlayState(const char* name) {
    if (auto* anim = gameObject().GetComponent<rv::Animator>()) anim->Play(name);
}

void CoinButtonController::RemapReferences(const rv::CloneMap& map) {
    coinText = map.Remap(coinText);
    x2CoinLabel = map.Remap(x2CoinLabel);
}

}  // namespace rovanta
