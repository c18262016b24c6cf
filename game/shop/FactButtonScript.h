#pragma once
// One tile of the facts panel: "Fact #3" with a small bulb once bought, a lock and a price before.
// A tap opens an owned fact in the did-you-know message, buys a locked one the balance covers (the
// fact opens once its bulb has lit), and refuses with a shake otherwise.
#include <optional>

#include "engine/core/Handle.h"
#include "game/core/FactModel.h"
#include "game/shop/ShopButton.h"

namespace rv {
class GameObject;
class Image;
class Label;
}  // namespace rv

namespace rovanta {

class FactButtonScript : public rv::ComponentT<FactButtonScript, ShopButton> {
public:
    /// Seconds the caption and the bulb take to appear once the fact is unlocked.
    static constexpr float kRevealSeconds = 0.7f;

    /// The message panel that shows the fact (carries a DidYouKnowMessageController).
    rv::Handle<rv::GameObject> didyouknowMessage;
    /// The record shown; none until one is bound.
    std::optional<FactModel> fact;
    // Scene-set references.
    rv::Handle<rv::Label> factNumber;
    rv::Handle<rv::Image> bulpSmallImage;

    /// Registers the tap on the tile's button.
    void Awake() override;

    void DidStartUnlocking(float duration) override;
    /// The caption and the bulb fade in; the fact opens as soon as the bulb is lit.
    void DidFinishUnlocking() override;

    /// Binds a record and the message panel to this tile.
    void UpdateWithDidYouKnow(const FactModel& record, rv::GameObject& message);
    /// Opens the fact in the message panel unless a message is already up.
    void ShowMessage();
    /// The tap on the tile.
    void OnButtonClick();

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
