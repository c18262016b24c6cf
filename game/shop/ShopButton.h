#pragma once
// The base of the shop's tiles (a fact button, a skin toggle): a locked tile shows a lock and its
// price, an unlocked one its item. It plays the 2.3 s unlocking animation when an item is bought and
// the refusal shake when the balance is too small, and tells the subclass when the animation starts
// and ends so it can reveal its content.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rv {
class Image;
class Label;
}  // namespace rv

namespace rovanta {

class ShopButton : public rv::Component {
public:
    /// Background sprites of a locked and an unlocked tile.
    static constexpr const char* kLockedBackground = "Shop Scene/lockedButtonBackground";
    static constexpr const char* kUnlockedBackground = "Shop Scene/unlockedButtonBackground";
    /// Seconds of the unlocking animation: the lock shakes for 2 s, then grows and fades for 0.3 s.
    static constexpr float kUnlockingShakeSeconds = 2.0f;
    static constexpr float kUnlockingVanishSeconds = 0.3f;
    static constexpr float kUnlockingSeconds = kUnlockingShakeSeconds + kUnlockingVanishSeconds;

    /// True once SetIsUnlocked(true) or DoUnlocking ran on this tile.
    bool isUnlocked = false;
    /// Coins, shown on the locked tile.
    int price = 0;
    // Scene-set references. The price label's object, or the badge it sits on, carries a group that
    // fades the price and its coin.
    rv::Handle<rv::Image> lockImage;
    rv::Handle<rv::Label> priceText;

    /// The unlocking animation has started; it lasts `duration` seconds.
    virtual void DidStartUnlocking(float duration) {}
    /// The unlocking animation has ended: the unlocked background, the success haptic and sound.
    /// Subclasses call this first, then reveal their own content.
    virtual void DidFinishUnlocking();

    /// Either look at once, without animation; the locked one shows `price` with thousands grouping.
    void SetIsUnlocked(bool unlocked);
    /// The unlocking animation (called right after a purchase).
    void DoUnlocking();
    /// The refusal: the lock shakes, the failure haptic, "failUnlock".
    void DOFailUnboxing();

    /// `value` with the thousands grouping of the game's number format ("1,500").
    static std::string FormatPrice(int value);

    void RemapReferences(const rv::CloneMap& map) override;

protected:
    ShopButton() = default;
    ShopButton(const ShopButton&) = default;

private:
    /// The tile's own image: its background.
    void SetBackground(const char* sprite);
};

}  // namespace rovanta
