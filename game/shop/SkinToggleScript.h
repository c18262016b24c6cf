#pragma once
// One tile of the skins panel: the skin's picture and name once owned, a lock and a price before.
// Its toggle is on for the skin the vehicles wear. A tap selects an owned skin, buys a locked one
// the balance covers (and selects it at once), and refuses with a shake otherwise; a tap that ends
// a scroll of the list does none of these.
#include <optional>

#include "engine/core/Handle.h"
#include "engine/ui/PointerHandler.h"
#include "game/core/SkinModel.h"
#include "game/shop/ShopButton.h"

namespace rv {
class Image;
class Label;
class Toggle;
}  // namespace rv

namespace rovanta {

class SkinToggleScript : public rv::ComponentT<SkinToggleScript, ShopButton>, public rv::PointerHandler {
public:
    /// Seconds the name and the picture take to appear once the skin is unlocked.
    static constexpr float kRevealSeconds = 0.7f;

    /// The record shown; none until one is bound.
    std::optional<SkinModel> skinModel;
    // Scene-set references. The picture's object carries a group.
    rv::Handle<rv::Label> skinText;
    rv::Handle<rv::Image> skinImage;
    /// The tile's own toggle, taken when the tile is made.
    rv::Handle<rv::Toggle> toggle;

    void Awake() override;

    void DidStartUnlocking(float duration) override {}
    /// The name and the picture fade in, and the title's count goes up.
    void DidFinishUnlocking() override;

    unsigned HandledPointerEvents() const override { return kPress; }
    /// Grows a little while pressed.
    void OnPointerDown(rv::PointerEventData& e) override;
    /// Back to size; a release that ends no drag is a tap.
    void OnPointerUp(rv::PointerEventData& e) override;

    /// Binds a record to this tile.
    void UpdateWithSkin(const SkinModel& record);
    /// The tap on the tile.
    void OnToggleTap();

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
