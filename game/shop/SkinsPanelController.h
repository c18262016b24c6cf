#pragma once
// The skins panel of the shop: every skin of the catalogue as a toggle tile in a scrolling grid, the
// selected one on, the title "Skins (3/10)", and the random-skin toggle that has the vehicles wear a
// random owned skin at each new game instead.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rv {
class GameObject;
class Label;
class ScrollRect;
class ToggleGroup;
}  // namespace rv

namespace rovanta {

class SkinToggleScript;

class SkinsPanelController : public rv::ComponentT<SkinsPanelController> {
public:
    // Scene-set references.
    /// Template of one tile (inactive; carries a Toggle and a SkinToggleScript).
    rv::Handle<rv::GameObject> skinToggleGO;
    /// Carries the random-skin toggle.
    rv::Handle<rv::GameObject> randomSkinToggle;
    rv::Handle<rv::Label> randomSkinToggleText;
    /// The scroll view's content: the tiles are its children in catalogue order.
    rv::Handle<rv::GameObject> content;
    rv::Handle<rv::Label> titleText;
    rv::Handle<rv::ScrollRect> scrollRect;
    /// Skins in the catalogue, counted when the panel is made.
    int allItems = 0;
    std::vector<rv::Handle<SkinToggleScript>> allSkinToggles;
    /// At most one tile is on.
    rv::Handle<rv::ToggleGroup> skinToggleGroup;

    void Awake() override;
    /// The title with the count of owned skins, and the random toggle's caption.
    void Update() override;
    /// Makes the tiles (the first time) or rebinds them to fresh records, switches the selected
    /// skin's tile on and scrolls to the top.
    void UpdateContent();
    /// The random-skin toggle changed: stored and logged.
    void OnRandomSkinToggle();

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
