#pragma once
// The facts panel of the shop: every fact of the catalogue as a numbered tile in a scrolling grid,
// made on the first UpdateContent and rebound on every later one, and the title "Facts (3/27)".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rv {
class GameObject;
class Label;
class ScrollRect;
}  // namespace rv

namespace rovanta {

class FactButtonScript;

class DidYouKnowPanelController : public rv::ComponentT<DidYouKnowPanelController> {
public:
    // Scene-set references.
    /// Template of one tile (inactive; carries a FactButtonScript).
    rv::Handle<rv::GameObject> factButton;
    /// The message panel the tiles open their facts in.
    rv::Handle<rv::GameObject> didyouknowMessagePanel;
    /// The scroll view's content: the tiles are its children in catalogue order.
    rv::Handle<rv::GameObject> content;
    rv::Handle<rv::ScrollRect> scrollRect;
    rv::Handle<rv::Label> titleText;
    /// Facts in the catalogue, counted when the panel is made.
    int allItems = 0;
    std::vector<rv::Handle<FactButtonScript>> allFactButtons;

    void Awake() override;
    /// The title with the count of unlocked facts.
    void Update() override;
    /// Makes the tiles (the first time) or rebinds them to fresh records, and scrolls to the top.
    void UpdateContent();

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
