/*
 * Runs the main menu: its entrance, its captions, the gift countdown, the fold-out settings and
 * the taps that lead to the games, the gift scene, the shop and the leaderboards. Start lays out
 * the canvas, reads positions and only then sets the bottom row moving; from there Update polls
 * for a new language, a changed countdown and a changed shop badge. Tap handlers that leave the
 * menu go through the LevelChanger, and without one they log a warning and the menu stays. The
 * settings fold-out keeps its state in isSettingsShowing and its running tweens in
 * settingsRotation and settingsFades, which are killed before new ones start.
 */
#include "game/menus/MainSceneController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/SoundNames.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/menus/RoundedButtonController.h"
#include "game/services/SocialBox.h"
#include "game/widgets/CoinButtonController.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/MessageCanvasController.h"

namespace rovanta {

using rv::CanvasGroup;
using rv::GameObject;
using rv::Label;

namespace {

// Compared exactly with the code from GetLastSelectedLanguageCode, so the spelling and the
// capitals have to match that value.
constexpr const char* kArabicCode = "AR";
constexpr const char* kSoundSprite = "Main Scene/soundSettingsButton";
constexpr const char* kMuteSprite = "Main Scene/soundSettingsMuteButton";
// The tap sounds: a soft one for buttons that open something, a clear one for settings and dialogs.
constexpr float kOpenTapVolume = 0.2f;
constexpr float kDialogTapVolume = 1.0f;

// Null stands both for an object that is not there and for one without a group, so callers need a
// single test.
CanvasGroup* GroupOf(const rv::Handle<GameObject>& go) { return go ? go->GetComponent<CanvasGroup>() : nullptr; }

void SetGroup(const rv::Handle<GameObject>& go, float alpha, bool interactable, bool blocks) {
    if (CanvasGroup* g = GroupOf(go)) g->Set(alpha, interactable, blocks);
}

void LogEvent(const char* name) { Utilities::LogEvent(name, std::nullopt, Utilities::kNoParameter); }

// Callers skip their switch on null; the warning is the only trace of a tap that led nowhere.
LevelChanger* LevelChangerOf(const rv::Handle<GameObject>& go) {
    LevelChanger* changer = go ? go->GetComponent<LevelChanger>() : nullptr;
    if (!changer) RV_LOG_WARN("MENU", "the menu has no scene fade; the tap changes nothing");
    return changer;
}

RoundedButtonController* RoundedOf(const rv::Handle<GameObject>& go) {
    return go ? go->GetComponent<RoundedButtonController>() : nullptr;
}

}  // namespace

void MainSceneController::Start() {
    // Time scale outlives a scene, so one left at 0 by a paused run would hold back whatever runs
    // on game time here.
    rv::Time::SetTimeScale(1);
    // The canvas is laid out for this screen before positions are read.
    rv::UiEventSystem::RefreshLayout();
    // Must come before AnimateBottomButtons, which puts the button at the bottom edge of the
    // screen; read later, this would record that edge as the place the refusal shake returns to.
    if (giftButton) giftButtonStartPos = giftButton->transform().localPosition();
    AnimateBottomButtons();
    if (driveButton)
        if (auto* anim = driveButton->GetComponent<rv::Animator>()) anim->Play("WheelButtonIdle", 0, 0.2f);
    UpdateGiftButtonState();
    UpdateSoundButton();
    // The three settings items start invisible and deaf to input, matching a closed fold-out;
    // OnSettingsButtonTap brings them up.
    SetGroup(languageButton, 0, false, false);
    SetGroup(soundButton, 0, false, false);
    SetGroup(welcomeButton, 0, false, false);
    const std::string code = Utilities::GetLastSelectedLanguageCode();
    if (languageCodeText) languageCodeText->SetText(code);
    if (languageNameText) {
        auto name = Utilities::allLanguages.find(code);
        // A code missing from the language table is shown as itself rather than as an empty name.
        languageNameText->SetText(name != Utilities::allLanguages.end() ? name->second : code);
        // The name stays hidden until a language tap plays its fade in and out.
        languageNameText->SetAlpha(0);
    }
    SetGroup(welcomePanel, 0, false, false);
    ShowUseHeadphonesPanelAndWelcomeIfNeeded();
    Utilities::UpdateIsAbilityToBuySomething();
    ShowGiftPrizeNoticeIfNeeded();
}

void MainSceneController::ShowGiftPrizeNoticeIfNeeded() {
    // The notice is held statically, so it can be left by another scene and picked up here. It is
    // cleared only after a panel has been given its text, which makes it appear once.
    if (!Utilities::giftPrizeNotice) return;
    auto* panel = errorMessagePanel ? errorMessagePanel->GetComponent<MessageCanvasController>() : nullptr;
    if (!panel) return;  // kept for a menu that can show it
    panel->ShowMessage(*Utilities::giftPrizeNotice);
    Utilities::giftPrizeNotice.reset();
}

namespace {
// What the gift button's countdown is made from: the clock and the time the gift falls due.
std::pair<int64_t, int64_t> GiftMoment() { return {Utilities::UtcNow(), Utilities::GetNextGiftTime()}; }
}  // namespace

void MainSceneController::Update() {
    // Asked once and kept, because both the gift button and the captions depend on the same answer
    // within the frame.
    const bool newLanguage = captionsLanguage_.Changed();
    // The text is rebuilt only when the clock or the due time differs from the noted pair. With a
    // gift due at 1000 and 940 noted, frames at 940 do nothing and the first at 941 refreshes. A
    // new language forces a refresh too, since the ready title is translated while the pair may be
    // unchanged.
    if (newLanguage || giftShownFor_ != GiftMoment()) UpdateGiftButtonState();
    if (newLanguage) SetCaptions();
    // The badge is switched only when it disagrees with the flag, so frames without a change leave
    // the object alone.
    if (badgeGO && badgeGO->activeSelf() != Utilities::lastIsAbilityToBuy)
        badgeGO->SetActive(Utilities::lastIsAbilityToBuy);
}

void MainSceneController::SetCaptions() {
    const bool rtl = Utilities::GetLastSelectedLanguageCode() == kArabicCode;
    SetCaption(welcomeDescriptionText, TextKeys::kWelcomeDescription, rtl);
    SetCaption(welcomeButtonText, TextKeys::kWelcomeButton, rtl);
    SetCaption(useHeadphonesText, TextKeys::kUseHeadphones, rtl);
    SetCaption(driveText, TextKeys::kDriveTitle, rtl);
    SetCaption(driveBackText, TextKeys::kDriveTitle, rtl);
    SetCaption(ferryText, TextKeys::kFerryTitle, rtl);
    SetCaption(ferryBackText, TextKeys::kFerryTitle, rtl);
    SetCaption(shopText, TextKeys::kShopTitle, rtl);
    SetCaption(leaderboardText, TextKeys::kLeaderboardTitle, rtl);
}

void MainSceneController::SetCaption(const rv::Handle<Label>& label, const char* key, bool rtl) {
    if (Label* l = label.Get()) {
        // Direction is written along with the text every time, because a label that was Arabic has
        // to turn back when the next language reads left to right.
        l->rtl = rtl;
        l->SetText(Utilities::LocalizedString(key));
    }
}

// --- Mode buttons ------------------------------------------------------------------------------------

void MainSceneController::OnDriveGameButtonTap() {
    LogEvent("main_drive_button_tap");
    DismissSettingsMenuIfneeded();
    MusicBox::PlayMusic(Constants::DriveMusicKey, true);
    MusicBox::PlaySound(SoundNames::kDriveButtonTap, 0, 1);
    // Set before the switch is requested, so no state from an earlier run is left when the game
    // scene loads.
    Utilities::currentGameState = GameStateNewGame;
    SwitchScene(Constants::DriveScene);
}

// Opens the ferry scene, whatever its name suggests, by the same steps as OnDriveGameButtonTap
// with the ferry's own music, sound and event.
void MainSceneController::OnDiveGameButtonTap() {
    LogEvent("main_ferry_button_tap");
    DismissSettingsMenuIfneeded();
    MusicBox::PlayMusic(Constants::FerryMusicKey, true);
    MusicBox::PlaySound(SoundNames::kFerryButtonTap, 0, 1);
    Utilities::currentGameState = GameStateNewGame;
    SwitchScene(Constants::FerryScene);
}

void MainSceneController::SwitchScene(const std::string& sceneName) {
    if (LevelChanger* changer = LevelChangerOf(levelChanger)) changer->SwitchScene(sceneName, true);
}

// --- Bottom row ----------------------------------------------------------------------------------------

void MainSceneController::OnGiftButtonTap(GameObject& sender) {
    DismissSettingsMenuIfneeded();
    // This flag is written by UpdateGiftButtonState together with the text, so a tap is judged by
    // what the button shows.
    if (!isGiftUnlocked) {
        LogEvent("main_gift_locked_button_tap");
        Utilities::DoHaptic(HapticKindFailure);
        MusicBox::PlaySound(SoundNames::kFailUnlock, 0, 1);
        // The shake may outlast the button, so the callback holds a handle and tests it. Ending at
        // the place read in Start, not where this shake began, keeps repeated taps from shifting
        // the button bit by bit. The sender has to be the gift button, as that place is the gift
        // button's.
        rv::Handle<GameObject> tapped = &sender;
        const rv::Vec3 home = giftButtonStartPos;
        rv::tween::ShakePosition(sender, kRefusalShakeSeconds, {kRefusalShakeStrength, kRefusalShakeStrength, 0},
                                 kRefusalShakeVibrato, kRefusalShakeRandomness, false, false)
            .OnComplete([tapped, home] {
                if (GameObject* g = tapped.Get()) g->transform().SetLocalPosition(home);
            });
        return;
    }
    LogEvent("main_gift_unlocked_button_tap");
    MusicBox::PlaySound(SoundNames::kButtonTap4, 0, kOpenTapVolume);
    // Drops at once whatever growth the press effect has left on the button.
    if (giftButton) giftButton->transform().SetLocalScale({1, 1, 1});
    // Stores the menu as the remembered scene, which is what a back button with an empty
    // backSceneName asks for.
    Utilities::UpdatePreviousSceneName(Constants::MainScene);
    SwitchScene(Constants::GiftScene);
}

void MainSceneController::OnShopButtonTap(GameObject&) {
    LogEvent("main_shop_button_tap");
    MusicBox::PlaySound(SoundNames::kButtonTap4, 0, kOpenTapVolume);
    DismissSettingsMenuIfneeded();
    if (shopButton) shopButton->transform().SetLocalScale({1, 1, 1});
    // The shop is a second canvas in this scene, not a scene of its own, so both canvases are
    // needed before the LevelChanger can swap them.
    if (!canvas || !shopCanvas) return;
    if (LevelChanger* changer = LevelChangerOf(levelChanger)) changer->ShowShop(*canvas, *shopCanvas, true);
}

void MainSceneController::OnLeaderboardButtonTap(GameObject&) {
    LogEvent("main_leaderboard_button_tap");
    MusicBox::PlaySound(SoundNames::kButtonTap4, 0, kOpenTapVolume);
    DismissSettingsMenuIfneeded();
    if (leaderboardButton) leaderboardButton->transform().SetLocalScale({1, 1, 1});
    // The answer may arrive after the menu is gone, so the callback goes through a handle. Success
    // needs nothing more; only a failure puts up a message.
    rv::Handle<MainSceneController> self = this;
    SocialBox::ShowLeaderboards([self](bool success) {
        if (success || !self || !self->errorMessagePanel) return;
        if (auto* panel = self->errorMessagePanel->GetComponent<MessageCanvasController>())
            panel->ShowMessage(Utilities::LocalizedString(TextKeys::kLeaderboardFailed));
    });
}

void MainSceneController::UpdateGiftButtonState() {
    // Noted before the countdown is read: a second that turns in between only brings the next
    // frame's refresh.
    giftShownFor_ = GiftMoment();
    const std::string countdown = Utilities::GetGiftCountdownString();
    Label* text = giftText.Get();
    // The countdown text itself decides whether the gift is unlocked: it counts as ready only when
    // it equals kGiftReadyCountdown exactly, so the two strings must change together.
    if (countdown == kGiftReadyCountdown) {
        if (text) {
            text->rtl = Utilities::GetLastSelectedLanguageCode() == kArabicCode;
            text->SetText(Utilities::LocalizedString(TextKeys::kGiftButtonTitle));
        }
        // Runs on every refresh in the ready state, which recurs as the clock moves on, so
        // DoGiftReady has to cope with being called again and again.
        if (RoundedButtonController* rounded = RoundedOf(giftButton)) rounded->DoGiftReady();
        isGiftUnlocked = true;
    } else {
        if (text) {
            // The countdown is not translated text and is set left to right, even in Arabic.
            text->rtl = false;
            text->SetText(countdown);
        }
        isGiftUnlocked = false;
    }
}

// --- Entrance of the bottom row --------------------------------------------------------------------------

void MainSceneController::AnimateBottomButtons() {
    if (Label* timer = giftTimerText.Get()) timer->SetAlpha(0);
    if (giftButton) {
        rv::Sequence s = AddMoveForButton(*giftButton, kBottomButtonMoveSeconds, 0);
        // Appended behind the button's own delay, move and callback, so the timer appears only
        // after the button has arrived.
        if (Label* timer = giftTimerText.Get()) s.Append(rv::UiTweens::Fade(*timer, 1, kGiftTimerFadeSeconds));
    }
    if (leaderboardButton) AddMoveForButton(*leaderboardButton, kBottomButtonMoveSeconds, 0.1f);
    if (shopButton) AddMoveForButton(*shopButton, kBottomButtonMoveSeconds, 0.2f);
    // The fades are separate sequences with the same delays as the moves, 0, 0.1 and 0.2 seconds,
    // so each button appears while it rises and the row comes in one after another.
    if (giftButton) AddFadeForButton(*giftButton, kBottomButtonFadeSeconds, 0);
    if (leaderboardButton) AddFadeForButton(*leaderboardButton, kBottomButtonFadeSeconds, 0.1f);
    if (shopButton) AddFadeForButton(*shopButton, kBottomButtonFadeSeconds, 0.2f);
}

// Takes the button's present place as the goal, so it must be called while the button rests where
// the layout put it; called halfway through a move, it would make that halfway point the new
// resting place. The returned sequence lets the caller append further steps.
rv::Sequence MainSceneController::AddMoveForButton(GameObject& button, float, float delay) {
    rv::Transform& t = button.transform();
    const rv::Vec3 target = t.localPosition();
    // The bottom edge of the screen (pixel row 0) straight below the button, in its parent's space.
    rv::Vec3 start = target;
    if (rv::Transform* parent = t.parent()) {
        const rv::Vec3 world = t.position();
        // Keeps the button's world x and takes world y 0 into the parent's space. With an
        // unscaled, unrotated parent at (500, 100) and a button at world x 200, the start is
        // (-300, -100).
        start = parent->InverseTransformPoint({world.x, 0, 0});
    }
    t.SetLocalPosition({start.x, start.y, 0});
    rv::Sequence s = rv::tween::NewSequence();
    s.AppendInterval(delay);
    rv::Handle<GameObject> moved = &button;
    s.Append(rv::tween::LocalMove(button, target, kBottomButtonMoveSeconds).SetEase(rv::Ease::OutQuad));
    // Comes after the move in the sequence, so the endless movement starts from the resting place.
    // The handle covers a button that is gone by then.
    s.AppendCallback([moved] {
        if (RoundedButtonController* rounded = RoundedOf(moved)) rounded->DoInfiniteMovement();
    });
    return s;
}

void MainSceneController::AddFadeForButton(GameObject& button, float duration, float delay) {
    // The whole button fades (its drawings are its children), through its own group.
    CanvasGroup* group = button.GetComponent<CanvasGroup>();
    // A button without a group skips the fade and is visible from the start of its move.
    if (!group) return;
    group->alpha = 0;
    rv::Sequence s = rv::tween::NewSequence();
    s.AppendInterval(delay);
    s.Append(rv::UiTweens::Fade(*group, 1, duration));
}

// --- Settings ------------------------------------------------------------------------------------------------

void MainSceneController::OnSettingsButtonTap(GameObject& sender) {
    // The same button opens and closes the fold-out; the event and the tap sound belong to opening
    // only.
    if (isSettingsShowing) {
        DismissSettingsMenuIfneeded();
        return;
    }
    LogEvent("main_settings_button_tap");
    MusicBox::PlaySound(SoundNames::kButtonTap2, 0, kDialogTapVolume);
    isSettingsShowing = true;
    // A closing fade still under way would pull against the opening one, and its handle would be
    // lost once the array entry is overwritten.
    KillSettingsTweens();
    settingsRotation = rv::tween::Rotate(sender, kSettingsOpenAngle, kSettingsOpenSeconds);
    // Input is switched on at once while the present alpha is kept, so reopening during a close
    // carries on from there: an item caught at 0.4 fades from 0.4 to 1 instead of jumping to 0
    // first.
    SetGroup(languageButton, GroupOf(languageButton) ? GroupOf(languageButton)->alpha : 0, true, true);
    SetGroup(soundButton, GroupOf(soundButton) ? GroupOf(soundButton)->alpha : 0, true, true);
    SetGroup(welcomeButton, GroupOf(welcomeButton) ? GroupOf(welcomeButton)->alpha : 0, true, true);
    if (CanvasGroup* g = GroupOf(languageButton)) settingsFades[0] = rv::UiTweens::Fade(*g, 1, kSettingsOpenSeconds);
    if (Label* code = languageCodeText.Get()) settingsFades[1] = rv::UiTweens::Fade(*code, 1, kSettingsOpenSeconds);
    // The delays of 0.15 and 0.3 seconds make the items appear in turn; closing has no delays.
    if (CanvasGroup* g = GroupOf(soundButton))
        settingsFades[2] = rv::UiTweens::Fade(*g, 1, kSettingsOpenSeconds).SetDelay(0.15f);
    if (CanvasGroup* g = GroupOf(welcomeButton))
        settingsFades[3] = rv::UiTweens::Fade(*g, 1, kSettingsOpenSeconds).SetDelay(0.3f);
}

// Also called by taps that do not know whether the fold-out is open. When it is already closed,
// the tweens simply run towards the values the items already have.
void MainSceneController::DismissSettingsMenuIfneeded() {
    isSettingsShowing = false;
    // A fold-out closed before its items finished appearing must not see them appear afterwards.
    KillSettingsTweens();
    if (settingsButton)
        settingsRotation = rv::tween::Rotate(*settingsButton, kSettingsClosedAngle, kSettingsOpenSeconds);
    for (const auto* item : {&languageButton, &soundButton, &welcomeButton}) {
        CanvasGroup* g = GroupOf(*item);
        if (!g) continue;
        // Input is cut before the fade starts, so an item on its way out can no longer be tapped.
        g->interactable = false;
        g->blocksRaycasts = false;
    }
    if (CanvasGroup* g = GroupOf(languageButton)) settingsFades[0] = rv::UiTweens::Fade(*g, 0, kSettingsCloseSeconds);
    if (Label* code = languageCodeText.Get()) settingsFades[1] = rv::UiTweens::Fade(*code, 0, kSettingsCloseSeconds);
    if (CanvasGroup* g = GroupOf(soundButton)) settingsFades[2] = rv::UiTweens::Fade(*g, 0, kSettingsCloseSeconds);
    if (CanvasGroup* g = GroupOf(welcomeButton)) settingsFades[3] = rv::UiTweens::Fade(*g, 0, kSettingsCloseSeconds);
}

void MainSceneController::KillSettingsTweens() {
    // The handles may be unused or belong to finished tweens, so each is tested before it is
    // killed.
    if (settingsRotation.IsActive()) settingsRotation.Kill();
    for (rv::Tween& t : settingsFades)
        if (t.IsActive()) t.Kill();
}

void MainSceneController::OnLanguageButtonTap() {
    LogEvent("main_language_button_tap");
    MusicBox::PlaySound(SoundNames::kButtonTap2, 0, kDialogTapVolume);
    // Only the code and the name are written here; the captions and the gift text follow in Update
    // once captionsLanguage_ reports the change.
    const std::string code = Utilities::UpdateNextSelectedLanguageCode();
    if (languageCodeText) languageCodeText->SetText(code);
    Label* name = languageNameText.Get();
    if (!name) return;
    auto entry = Utilities::allLanguages.find(code);
    name->SetText(entry != Utilities::allLanguages.end() ? entry->second : code);
    // Auto-kill is off, so the sequence survives its end and is built only once. A further tap
    // replays it from the start, and one that comes while the name is still showing begins the
    // fade and the stay anew.
    if (languageNameSequence.IsActive()) {
        languageNameSequence.Restart();
        return;
    }
    languageNameSequence = rv::tween::NewSequence();
    languageNameSequence.Append(rv::UiTweens::Fade(*name, 1, kLanguageNameInSeconds))
        .AppendInterval(kLanguageNameStaySeconds)
        .Append(rv::UiTweens::Fade(*name, 0, kLanguageNameOutSeconds))
        .SetAutoKill(false);
}

void MainSceneController::OnSoundButtonTap() {
    LogEvent("main_sound_button_tap");
    // Requested before the toggle, so the tap sound meets the old mute setting, not the new one.
    MusicBox::PlaySound(SoundNames::kButtonTap2, 0, kDialogTapVolume);
    MusicBox::MuteSound(!MusicBox::isMuted());
    UpdateSoundButton();
}

void MainSceneController::UpdateSoundButton() {
    if (!soundButton) return;
    if (auto* image = soundButton->GetComponent<rv::Image>())
        image->sprite = rv::Sprites::Load(MusicBox::isMuted() ? kMuteSprite : kSoundSprite);
}

void MainSceneController::OnWelcomeButtonTap() {
    LogEvent("main_welcome_button_tap");
    MusicBox::PlaySound(SoundNames::kButtonTap2, 0, kDialogTapVolume);
    ShowWelcomeMessage(true);
    DismissSettingsMenuIfneeded();
}

bool MainSceneController::OnBackKey() {
    // The welcome panel is tried before the fold-out, with its group's interactable flag as the
    // sign that it is up. Closing it by key takes the button's path, so the bonus and the shown
    // mark are handled the same way. False tells the caller that nothing here was open.
    if (const CanvasGroup* g = GroupOf(welcomePanel); g && g->interactable) {
        OnWelcomeMessageButtonTap();
        return true;
    }
    if (isSettingsShowing) {
        DismissSettingsMenuIfneeded();
        return true;
    }
    return false;
}

// --- Hint and welcome ---------------------------------------------------------------------------------------

void MainSceneController::ShowUseHeadphonesPanelAndWelcomeIfNeeded() {
    if (!Utilities::isSkipUseHeadphonesPanel) {
        // Set as soon as the hint goes up, so a later Start that finds the flag set takes the
        // short path below, which hides the hint and leaves the music alone.
        Utilities::isSkipUseHeadphonesPanel = true;
        MusicBox::PlayMusic(Constants::MainMusicKey, true);
        SetGroup(useHeadphonesPanel, 1, true, true);
        rv::Handle<MainSceneController> self = this;
        rv::Sequence s = rv::tween::NewSequence();
        s.AppendInterval(kUseHeadphonesSeconds);
        // The welcome message waits for the hint: it is requested in the same step that starts the
        // hint's fade, and only if it has not been shown before. The handle is tested because the
        // menu may be gone after the wait.
        s.AppendCallback([self] {
            if (!self) return;
            if (CanvasGroup* g = GroupOf(self->useHeadphonesPanel)) {
                rv::UiTweens::Fade(*g, 0, kUseHeadphonesFadeSeconds);
                g->interactable = false;
                g->blocksRaycasts = false;
            }
            if (!Utilities::IsShowedMessage(Constants::IsShowWelcomeMessageKey)) self->ShowWelcomeMessage(true);
        });
        s.SetTarget(gameObject());
        return;
    }
    SetGroup(useHeadphonesPanel, 0, false, false);
    if (!Utilities::IsShowedMessage(Constants::IsShowWelcomeMessageKey)) ShowWelcomeMessage(true);
}

void MainSceneController::ShowWelcomeMessage(bool isShow) {
    GameObject* panel = welcomePanel.Get();
    if (!panel) return;
    if (isShow)
        Utilities::ShowModalCanvasWithAnimation(*panel);
    else
        Utilities::DismissModalCanvasWithAnimation(*panel);
}

void MainSceneController::OnWelcomeMessageButtonTap() {
    // The message can be reopened from the settings, so the bonus depends on the first launch and
    // not on the tap alone. It is dealt with before the message is marked as shown, so the mark is
    // not stored ahead of the payment.
    if (Utilities::IsFirstLaunch()) {
        CoinButtonController* counter = coinButton ? coinButton->GetComponent<CoinButtonController>() : nullptr;
        if (counter) {
            counter->UpdateCoinsWithSum(kWelcomeBonusCoins);
        } else {
            // A menu without its counter still pays: the bonus is owed once and only once.
            RV_LOG_WARN("MENU", "no coin counter; the welcome bonus is paid without its animation");
            Utilities::UpdateCoinsCount(Utilities::CoinsCountPlus(kWelcomeBonusCoins));
            // Follows the new coin count, since what can be afforded depends on it.
            Utilities::UpdateIsAbilityToBuySomething();
        }
    }
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    ShowWelcomeMessage(false);
}

// --- Press effect ------------------------------------------------------------------------------------------------

void MainSceneController::OnButtonTapDown(GameObject& button) { rv::PressScale::Grow(button, kPressedScale); }

void MainSceneController::OnButtonTapUp(GameObject& button) { rv::PressScale::Shrink(button); }

}  // namespace rovanta
