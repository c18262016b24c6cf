#pragma once
// The shop: a canvas laid over the screen that opened it (the menu or the game-over panel), with the
// facts panel (shown first) and the skins panel chosen by two toggles, a help message for each panel
// (shown by itself once per installation, and again on its help button), and the back button that
// shows the screen underneath again with its affordability badge brought up to date.
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "game/widgets/ShopCanvas.h"

namespace rv {
class GameObject;
class Label;
class Toggle;
}  // namespace rv

namespace rovanta {

class LevelChanger;

class ShopCanvasController : public rv::ComponentT<ShopCanvasController, ShopCanvas> {
public:
    /// Above the game's canvases, below the leaderboard screen and the fade overlay.
    static constexpr int kSortingOrder = 100;
    /// Seconds a panel takes to fade in when it is chosen.
    static constexpr float kPanelFadeSeconds = 0.4f;

    // Scene-set references.
    rv::Handle<rv::GameObject> mainCanvas;
    rv::Handle<rv::GameObject> shopCanvas;
    /// Carries a DidYouKnowPanelController and a group.
    rv::Handle<rv::GameObject> didYouKnowPanel;
    /// Carries a SkinsPanelController and a group.
    rv::Handle<rv::GameObject> skinsPanel;
    rv::Handle<rv::Toggle> didYouKnowToggle;
    rv::Handle<LevelChanger> levelChanger;
    rv::Handle<rv::Label> shopTitleText;
    rv::Handle<rv::Label> helpText;
    rv::Handle<rv::Label> helpOkButtonText;
    rv::Handle<rv::GameObject> helpPanel;
    rv::Handle<rv::GameObject> helpBulbImage;
    rv::Handle<rv::GameObject> helpSkinImage;
    /// The fade-in of the panel last switched to.
    rv::Tween tweener;

    /// The shop starts hidden, its facts ready for the first opening.
    void Start() override;
    /// The title follows the selected language.
    void Update() override;

    /// Finishes opening once the scene's overlay covers the screen: the facts panel, its help the
    /// first time, then the overlay fades out over the shop.
    void ShowShop() override;
    void OnDidYouKnowToggle(bool isOn);
    void OnSkinsToggle(bool isOn);
    /// Closes the shop at once; the screen underneath shows its badge anew.
    void OnBackButton();
    void OnFactHelpButtonTap();
    void OnSkinsHelpButtonTap();
    void OnHelpOkButtonTap();
    void OnPointerDown(rv::GameObject& button);
    void OnPointerUp(rv::GameObject& button);

    void RemapReferences(const rv::CloneMap& map) override;

private:
    /// Shows `panel` (fading in) and hides the other at once; only the shown one takes touches.
    void SwitchToPanel(rv::GameObject& panel);
    void ShowHelpFactMessage();
    void ShowHelpSkinsMessage();
    void ShowHelp(const char* eventName, const char* shownKey, const char* textKey, bool bulb);
};

}  // namespace rovanta
