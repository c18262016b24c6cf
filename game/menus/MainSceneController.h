#pragma once
// The main menu: the Drive and Ferry buttons, the bottom row (daily gift with its countdown,
// leaderboard, shop), the settings fold-out (language, sound, welcome), the coin counter, the
// use-headphones hint shown once per launch and the welcome panel that pays the one-time bonus.
// Every reference is set by the scene (game/scenes/MainScene.cpp); the handlers are bound to the
// menu's buttons there.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/widgets/LocalizedText.h"

namespace rv {
class GameObject;
class Label;
}  // namespace rv

namespace rovanta {

class MainSceneController : public rv::ComponentT<MainSceneController> {
public:
    /// Coins the welcome panel pays on its first confirmation.
    static constexpr int kWelcomeBonusCoins = 250;
    /// Seconds the use-headphones hint stays before it fades, and its fade.
    static constexpr float kUseHeadphonesSeconds = 3.0f;
    static constexpr float kUseHeadphonesFadeSeconds = 0.5f;
    /// Seconds of each bottom button's rise from the screen's bottom edge, and of its fade in.
    static constexpr float kBottomButtonMoveSeconds = 0.5f;
    static constexpr float kBottomButtonFadeSeconds = 0.5f;
    /// The gift countdown fades in over this once the gift button has arrived.
    static constexpr float kGiftTimerFadeSeconds = 0.3f;
    /// Settings: the button turns to this angle (degrees) when open and back when closed.
    static constexpr float kSettingsOpenAngle = -45.0f;
    static constexpr float kSettingsClosedAngle = 45.0f;
    static constexpr float kSettingsOpenSeconds = 0.5f;
    static constexpr float kSettingsCloseSeconds = 0.3f;
    /// The language name: fade in, stay, fade out (seconds).
    static constexpr float kLanguageNameInSeconds = 0.3f;
    static constexpr float kLanguageNameStaySeconds = 1.0f;
    static constexpr float kLanguageNameOutSeconds = 2.0f;
    /// The refused gift tap: seconds, strength (canvas units), shakes per second, direction spread.
    static constexpr float kRefusalShakeSeconds = 0.3f;
    static constexpr float kRefusalShakeStrength = 10.0f;
    static constexpr int kRefusalShakeVibrato = 30;
    static constexpr float kRefusalShakeRandomness = 90.0f;
    /// The mode buttons' press effect grows further than the usual one.
    static constexpr float kPressedScale = 1.2f;
    /// The gift button's caption while the countdown has run out.
    static constexpr const char* kGiftReadyCountdown = "00:00:00";

    // --- Scene-set references -------------------------------------------------------------------
    rv::Handle<rv::Label> giftTimerText;
    rv::Handle<rv::GameObject> canvas;
    rv::Handle<rv::GameObject> shopCanvas;
    rv::Handle<rv::GameObject> levelChanger;
    rv::Handle<rv::GameObject> giftButton, leaderboardButton, shopButton;
    /// Its animator plays "WheelButtonIdle".
    rv::Handle<rv::GameObject> driveButton;
    rv::Handle<rv::GameObject> settingsButton;
    /// Settings items, each with a group setting; the sound button's image shows the mute state.
    rv::Handle<rv::GameObject> languageButton;
    rv::Handle<rv::Label> languageCodeText;
    rv::Handle<rv::Label> languageNameText;
    rv::Handle<rv::GameObject> soundButton;
    rv::Handle<rv::GameObject> welcomeButton;
    rv::Handle<rv::GameObject> welcomePanel;
    rv::Handle<rv::GameObject> useHeadphonesPanel;
    rv::Handle<rv::Label> welcomeDescriptionText, welcomeButtonText, useHeadphonesText, driveText, driveBackText,
        ferryText, ferryBackText, giftText, shopText, leaderboardText;
    /// Shown exactly while something in the shop is affordable.
    rv::Handle<rv::GameObject> badgeGO;
    rv::Handle<rv::GameObject> errorMessagePanel;
    rv::Handle<rv::GameObject> coinButton;

    // --- State ----------------------------------------------------------------------------------
    /// The gift is ready; refreshed whenever its countdown moves on.
    bool isGiftUnlocked = false;
    /// The gift button's local position when the scene started (canvas units); it returns there
    /// after its refusal shake.
    rv::Vec3 giftButtonStartPos{};
    bool isSettingsShowing = false;
    /// The show-and-hide of the language name; made on the first language change, kept to restart.
    rv::Sequence languageNameSequence;

    void Start() override;
    void Update() override;

    // --- Handlers bound to the menu's controls ------------------------------------------------------
    void OnDriveGameButtonTap();
    void OnDiveGameButtonTap();
    void OnGiftButtonTap(rv::GameObject& sender);
    void OnShopButtonTap(rv::GameObject& sender);
    void OnLeaderboardButtonTap(rv::GameObject& sender);
    void OnSettingsButtonTap(rv::GameObject& sender);
    void OnLanguageButtonTap();
    void OnSoundButtonTap();
    void OnWelcomeButtonTap();
    /// The welcome panel's confirmation: pays the bonus on the installation's first one.
    void OnWelcomeMessageButtonTap();
    /// Press effect: grow to 1.2 / back to 1 over 0.2 s.
    void OnButtonTapDown(rv::GameObject& button);
    void OnButtonTapUp(rv::GameObject& button);

    // --- Steps ------------------------------------------------------------------------------------
    /// Pops the welcome panel in (true) or out (false).
    void ShowWelcomeMessage(bool isShow);
    /// The sound button's picture follows the mute switch.
    void UpdateSoundButton();
    /// The gift countdown on the gift button, and the ready caption and pulse once it has run out.
    void UpdateGiftButtonState();
    /// The use-headphones hint on the first menu start of the launch, then the welcome panel until
    /// the player has confirmed it.
    void ShowUseHeadphonesPanelAndWelcomeIfNeeded();
    /// The bottom buttons rise from the screen's bottom edge one after another and fade in.
    void AnimateBottomButtons();
    /// Puts the button on the screen's bottom edge and returns the sequence that raises it back
    /// after `delay` seconds (every rise lasts kBottomButtonMoveSeconds; `duration` is not used).
    rv::Sequence AddMoveForButton(rv::GameObject& button, float duration, float delay);
    /// Makes the button transparent and fades it in over `duration` after `delay` seconds.
    void AddFadeForButton(rv::GameObject& button, float duration, float delay);
    /// The message about a gift prize paid at this start for a spin cut short, once.
    void ShowGiftPrizeNoticeIfNeeded();
    /// Folds the settings items away (also when they are already folded).
    void DismissSettingsMenuIfneeded();
    /// The back key: closes the welcome panel or the settings when one is open; true when it did.
    bool OnBackKey();

private:
    void SetCaptions();
    void SetCaption(const rv::Handle<rv::Label>& label, const char* key, bool rtl);
    void SwitchScene(const std::string& sceneName);
    void KillSettingsTweens();

    // The settings tweens still running, so a quick open-close leaves nothing half shown.
    rv::Tween settingsRotation;
    rv::Tween settingsFades[4];
    // What the captions and the gift button last showed: the language, and the clock and gift
    // time the countdown was made from (it changes once a second, the captions only with the
    // language).
    LanguageWatch captionsLanguage_;
    std::optional<std::pair<int64_t, int64_t>> giftShownFor_;
};

}  // namespace rovanta
