#pragma once
// The shop canvas a screen opens until the real shop is built: a card saying the shop is on its way
// and a back button. It completes the opening hand-shake of the scene fade, so the overlay fades out
// over it, and its back button shows the screen underneath again at once.
#include "engine/core/Handle.h"
#include "game/widgets/ShopCanvas.h"

namespace rv {
class GameObject;
class World;
}  // namespace rv

namespace rovanta {

class StandInShopController : public rv::ComponentT<StandInShopController, ShopCanvas> {
public:
    /// Above the game's canvases, below the leaderboard screen and the fade overlay.
    static constexpr int kSortingOrder = 100;

    // Scene-set references.
    rv::Handle<rv::GameObject> mainCanvas;
    rv::Handle<rv::GameObject> levelChanger;

    /// Builds the hidden, inactive canvas "ShopCanvas" (with a group) over `mainCanvas`.
    static StandInShopController& AddToScene(rv::World& world, rv::GameObject& mainCanvas,
                                             rv::GameObject& levelChanger);

    void ShowShop() override;
    /// The back button: the screen underneath again, without a fade.
    void OnBackButtonTap();

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
