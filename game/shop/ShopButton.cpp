#include "game/shop/ShopButton.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Utilities.h"

namespace rovanta {

namespace {
// The lock's shake while a purchase unlocks, and when the balance is too small.
constexpr float kShakeStrength = 10;
constexpr int kUnlockingVibrato = 25;
constexpr int kFailVibrato = 30;
constexpr float kShakeRandomness = 90;
constexpr float kFailShakeSeconds = 0.3f;
// The lock grows to this scale as it vanishes.
constexpr float kLockVanishScale = 2;

// The group that fades the price: on the label's object, or on the badge the label sits on.
rv::CanvasGroup* PriceGroup(rv::Label* priceText) {
    if (!priceText) return nullptr;
    if (auto* g = priceText->gameObject().GetComponent<rv::CanvasGroup>()) return g;
    rv::GameObject* badge = priceText->gameObject().parent();
    return badge ? badge->GetComponent<rv::CanvasGroup>() : nullptr;
}
}  // namespace

std::string ShopButton::FormatPrice(int value) { return Utilities::FormatCoins(value); }

void ShopButton::SetBackground(const char* sprite) {
    if (auto* img = gameObject().GetComponent<rv::Image>()) img->sprite = rv::Sprites::Load(sprite);
}

void ShopButton::SetIsUnlocked(bool unlocked) {
    isUnlocked = unlocked;
    SetBackground(unlocked ? kUnlockedBackground : kLockedBackground);
    if (rv::Image* lock = lockImage.Get()) {
        lock->SetAlpha(unlocked ? 0 : 1);
        lock->gameObject().transform().SetLocalScale({1, 1, 1});
    }
    rv::Label* label = priceText.Get();
    if (rv::CanvasGroup* g = PriceGroup(label)) g->alpha = unlocked ? 0 : 1;
    if (label && !unlocked) label->SetText(FormatPrice(price));
}

void ShopButton::DoUnlocking() {
    isUnlocked = true;
    DidStartUnlocking(kUnlockingSeconds);
    if (rv::Image* lock = lockImage.Get()) {
        rv::GameObject& go = lock->gameObject();
        rv::tween::ShakePosition(go, kUnlockingShakeSeconds, {kShakeStrength, kShakeStrength, 0}, kUnlockingVibrato,
                                 kShakeRandomness, false, false);
        rv::tween::Scale(go, kLockVanishScale, kUnlockingVanishSeconds).SetDelay(kUnlockingShakeSeconds);
        rv::UiTweens::Fade(*lock, 0, kUnlockingVanishSeconds).SetDelay(kUnlockingShakeSeconds);
    }
    if (rv::CanvasGroup* g = PriceGroup(priceText.Get())) rv::UiTweens::Fade(*g, 0, kUnlockingVanishSeconds);
    // The end arrives even when the tile is rebound or the shop closes meanwhile; it is bound to
    // the tile, so it stops only with the tile itself.
    rv::Handle<ShopButton> self = this;
    rv::tween::Delay(kUnlockingSeconds, [self] {
        if (self) self->DidFinishUnlocking();
    }).SetTarget(gameObject());
}

void ShopButton::DidFinishUnlocking() {
    SetBackground(kUnlockedBackground);
    Utilities::DoHaptic(HapticKindSuccess);
    MusicBox::PlaySound(SoundNames::kSuccessUnlock, 0, 1);
}

void ShopButton::DOFailUnboxing() {
    if (rv::Image* lock = lockImage.Get())
        rv::tween::ShakePosition(lock->gameObject(), kFailShakeSeconds, {kShakeStrength, kShakeStrength, 0},
                                 kFailVibrato, kShakeRandomness, false, false);
    Utilities::DoHaptic(HapticKindFailure);
    MusicBox::PlaySound(SoundNames::kFailUnlock, 0, 1);
}

void ShopButton::RemapReferences(const rv::CloneMap& map) {
    lockImage = map.Remap(lockImage);
    priceText = map.Remap(priceText);
}

}  // namespace rovanta
