#pragma once
// The coin counter: a small button showing the stored balance on every frame, wherever coins matter
// (menu, in-game canvas, gift scene). While the X2 perk runs in play it shows the X2 look, blinking
// for the last 2.5 s; it also pays coins with a sound and a little jump of the button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace rv {
class GameObject;
class Image;
class Label;
}  // namespace rv

namespace rovanta {

class CoinButtonController : public rv::ComponentT<CoinButtonController> {
public:
    /// The X2 look blinks while this many seconds of the perk or fewer are left.
    static constexpr float kBlinkSecondsLeft = 2.5f;
    /// The scene a tap opens when previousSceneName is set.
    static constexpr const char* kShopSceneName = "ShopScene";

    /// When set, a tap remembers it and opens the shop scene; empty (the game's scenes have no shop
    /// scene) a tap does nothing.
    std::string previousSceneName;
    rv::Handle<rv::Label> coinText;
    /// The X2 label of the button; shown by the animations, held here.
    rv::Handle<rv::Image> x2CoinLabel;
    /// The state the X2 logic started last; empty until the first frame.
    std::string lastAnimationName;
    static constexpr const char* coinButtonIdleAnimName = "CoinButtonIdle";
    static constexpr const char* coinButtonBlinkAnimName = "CoinButtonBlink";
    static constexpr const char* coinButtonX2AnimName = "CoinButtonX2";
    static constexpr const char* coinButtonMoneyUpAnimName = "CoinButtonMoneyUp";

    /// Builds the button "CoinButton" under `parent` (anchored at `anchor`, its centre `position`
    /// canvas units away): the pill with the coin, the balance label, and an animator with the four
    /// states; the tap is bound.
    static CoinButtonController& AddToCanvas(rv::GameObject& parent, rv::Vec2 anchor, rv::Vec2 position);

    void Start() override;
    void Update() override;
    /// Picks idle, X2 or blink from the perk and the run, and starts it when the pick changes.
    void ProcessX2EffectAnimation();
    /// Pays `sum` coins with the sound and the money-up jump; 0 or less only sounds and jumps.
    void UpdateCoinsWithSum(int sum);
    void OnCoinButtonTap();

    void RemapReferences(const rv::CloneMap& map) override;

private:
    void PlayState(const char* name);
};

}  // namespace rovanta
