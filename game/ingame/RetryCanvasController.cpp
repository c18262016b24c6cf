/*
 * Runs the canvas over a game: HUD, pause, game-over and tutorial panels, their buttons, and the
 * score. Panels are switched through the alpha and flags of their CanvasGroup, and the Show
 * methods return early when their panel is already at full alpha. The running score is kept as the
 * text of a label, which the game-over path reads to update the best score and the leaderboard.
 * The tutorial is a chain of states in Utilities, and the shared game state decides what the back
 * key, the P key and an application pause do.
 */
#include "game/ingame/RetryCanvasController.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/SoundNames.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/services/ShareSheet.h"
#include "game/services/SocialBox.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/LocalizedText.h"
#include "game/widgets/MessageCanvasController.h"

namespace rovanta {

namespace {
void Log(const char* event) { Utilities::LogEvent(event, std::nullopt, Utilities::kNoParameter); }

// Accepts null and returns null for an object without a group, so callers need just one check.
rv::CanvasGroup* GroupOf(rv::GameObject* go) { return go ? go->GetComponent<rv::CanvasGroup>() : nullptr; }

void SetGroupAlpha(const rv::Handle<rv::GameObject>& go, float alpha) {
    if (rv::CanvasGroup* g = GroupOf(go.Get())) g->alpha = alpha;
}
}  // namespace

// --- Score ---------------------------------------------------------------------------------------

int RetryCanvasController::GetCurrentScore() const {
    const rv::Label* l = scoreText.Get();
    if (!l) return 0;
    const std::string& t = l->text();
    int value = 0;
    // The score is read back from the label's text. Parsing stops at the first character that is
    // not a digit, and text without a leading number leaves the value at 0: "12" gives 12, an
    // empty label 0.
    std::from_chars(t.data(), t.data() + t.size(), value);
    return value;
}

void RetryCanvasController::SetScore(int score) {
    if (rv::Label* l = scoreText.Get()) l->SetText(std::to_string(score));
}

// The count goes through the label: "7" is parsed to 7 and written back as "8". Without a label
// the increment is lost.
void RetryCanvasController::IncrementCurrentScore() { SetScore(GetCurrentScore() + 1); }

// --- Panels --------------------------------------------------------------------------------------

void RetryCanvasController::ActivatePanel(rv::GameObject* panel, bool isActive) {
    // The object itself stays as active as it was; a panel without a CanvasGroup is left
    // unchanged.
    if (rv::CanvasGroup* g = GroupOf(panel)) {
        if (isActive)
            g->Set(1, true, true);
        else
            g->Set(0, false, false);
    }
}

// Shown means full alpha: a panel halfway through a fade still counts as hidden, as does a null
// one or one without a group. The early returns of the Show methods rest on this.
bool RetryCanvasController::IsActivePanel(const rv::GameObject* panel) {
    const rv::CanvasGroup* g = panel ? panel->GetComponent<rv::CanvasGroup>() : nullptr;
    return g && g->alpha >= 1;
}

// Starts at the screen height and takes the smallest rectangle y among the HUD's direct children.
// On a screen 1920 high, children at 1800 and 1740 give 1740; with no HUD, or no child with a
// RectTransform, the result is 1920.
float RetryCanvasController::GetHUDBottomScreenY() const {
    float bottom = float(rv::Screen::Height());
    if (const rv::GameObject* hud = HUDPanel.Get())
        for (const rv::GameObject* child : hud->children())
            if (const auto* r = child->GetComponent<rv::RectTransform>()) bottom = std::min(bottom, r->ScreenRect().y);
    return bottom;
}

void RetryCanvasController::ShowHUDPanel() {
    if (IsActivePanel(HUDPanel.Get())) return;
    ActivatePanel(retryPanel.Get(), false);
    ActivatePanel(pausePanel.Get(), false);
    ActivatePanel(newBestPanel.Get(), false);
    ActivatePanel(HUDPanel.Get(), true);
}

void RetryCanvasController::ShowRetryPanel() {
    // Keeps a repeated call from reporting the score again and restarting the reveal.
    if (IsActivePanel(retryPanel.Get())) return;
    Utilities::UpdateIsAbilityToBuySomething();
    UpdateLastScore();
    // Taken now and carried into the callback below. By the time that runs the new best is already
    // stored, so comparing again would find no difference.
    const bool isNewHighscore = UpdateHighscore();
    ActivatePanel(retryPanel.Get(), true);
    ActivatePanel(pausePanel.Get(), false);
    ActivatePanel(HUDPanel.Get(), false);
    ActivatePanel(newBestPanel.Get(), true);
    // These zeros are the starting points of the reveal: the dashboard and the replay button fade
    // up in turn, while the badge waits for the callback and stays unseen unless the best score
    // was beaten.
    SetGroupAlpha(dashboardPanel, 0);
    SetGroupAlpha(replayButton, 0);
    SetGroupAlpha(newBestPanel, 0);

    rv::Image* flash = flashImage.Get();
    if (flash) flash->color = rv::Color::White();
    // A reveal still running would fade the same groups alongside the new one.
    if (revealSequence_.IsActive()) revealSequence_.Kill();
    revealSequence_ = rv::tween::NewSequence();
    // Appended steps run one after another. A missing image or group just leaves its step out, and
    // the later ones start sooner.
    if (flash) revealSequence_.Append(rv::UiTweens::Fade(*flash, 0, kFlashFadeSeconds));
    if (rv::CanvasGroup* g = GroupOf(dashboardPanel.Get()))
        revealSequence_.Append(rv::UiTweens::Fade(*g, 1, kDashboardFadeSeconds));
    if (rv::CanvasGroup* g = GroupOf(replayButton.Get()))
        revealSequence_.Append(rv::UiTweens::Fade(*g, 1, kReplayFadeSeconds));
    // The callback holds a handle and not a pointer, so a badge destroyed before the reveal ends
    // is found to be null.
    rv::Handle<rv::GameObject> badge = newBestPanel;
    revealSequence_.AppendCallback([isNewHighscore, badge] {
        if (!isNewHighscore) return;
        MusicBox::PlaySound(SoundNames::kSuccessUnlock, 0, 1);
        if (rv::GameObject* b = badge.Get()) Utilities::ShowModalCanvasWithAnimation(*b);
    });
}

void RetryCanvasController::UpdateLastScore() {
    if (rv::Label* l = lastScoreText.Get())
        if (const rv::Label* s = scoreText.Get()) l->SetText(s->text());
}

// Joins label and number for display. With 42, "Best:" gives "Best: 42", and the same label marked
// right to left gives "42 Best:".
std::string RetryCanvasController::ScoreLine(const std::string& label, int value, bool rightToLeft) {
    const std::string number = std::to_string(value);
    // A label read right to left is already in display order: the number stands on its left.
    if (rightToLeft) return number + " " + label;
    // A full-width colon carries its own space.
    if (label.ends_with("\xEF\xBC\x9A")) return label + number;
    return label + " " + number;
}

bool RetryCanvasController::UpdateHighscore() {
    const int best = Utilities::GetBestLocalScore();
    const int score = GetCurrentScore();
    bool isNew = false;
    // Equalling the best is not a new best: with 10 stored, a score of 10 changes nothing and 11
    // is saved and returns true.
    if (best < score) {
        Utilities::LogEvent("game_new_best_score", std::nullopt, score);
        Utilities::UpdateBestLocalScore(score);
        isNew = true;
    }
    // The best score is read again after the update, so a record just set already appears in the
    // line.
    SetLanguageText(highscoreText.Get(), ScoreLine(Utilities::LocalizedString(TextKeys::kBestScore),
                                                   Utilities::GetBestLocalScore(), IsRightToLeftLanguage()));
    // Every run is reported, a new best or not: the service keeps the highest.
    SocialBox::UpdateLeaderboardScore(score);
    return isNew;
}

void RetryCanvasController::ShowPausePanel() {
    if (IsActivePanel(pausePanel.Get())) return;
    // Start does not set this icon, so it is matched to the mute state each time the panel opens.
    UpdateSoundButton();
    ActivatePanel(retryPanel.Get(), false);
    ActivatePanel(pausePanel.Get(), true);
    ActivatePanel(HUDPanel.Get(), false);
    ActivatePanel(newBestPanel.Get(), false);
    // The flag tells OnContinueButtonTapped to bring the tutorial back. A tutorial panel still
    // fading in is below full alpha and is not noted here.
    if (IsActivePanel(tutorialPanel.Get())) {
        tutorialUnderPause_ = true;
        ActivatePanel(tutorialPanel.Get(), false);
    }
    // The delays are 0, one and two staggers, so continue, home and sound rise one after another.
    AnimatePauseButtons(continueButton.Get(), kPauseButtonRise, kPauseButtonSeconds, 0);
    AnimatePauseButtons(homeButton.Get(), kPauseButtonRise, kPauseButtonSeconds, kPauseButtonStagger);
    AnimatePauseButtons(soundButton.Get(), kPauseButtonRise, kPauseButtonSeconds, 2 * kPauseButtonStagger);
}

// Slides a button up from offsetY below its resting place while it fades in. The resting place is
// recorded the first time a button is seen, because a later call may catch it in mid-slide. With a
// rest at 100 and an offset of 40 the slide starts at 60; reopened when the button is at 80, it
// still ends at 100, where reading the position afresh would leave it at 80.
void RetryCanvasController::AnimatePauseButtons(rv::GameObject* button, float offsetY, float duration, float delay) {
    if (!button) return;
    auto* rect = button->GetComponent<rv::RectTransform>();
    rv::CanvasGroup* group = button->GetComponent<rv::CanvasGroup>();
    if (!rect || !group) return;
    PauseSlide* slide = nullptr;
    for (PauseSlide& s : pauseSlides_)
        if (s.known && s.button.Get() == button) slide = &s;
    // A button not seen before claims the first free slot. With every slot taken, slide stays
    // null: the current position becomes the target and the sequence is not remembered.
    if (!slide)
        for (PauseSlide& s : pauseSlides_)
            if (!s.known) {
                s = PauseSlide{button, rect->anchoredPosition(), true, {}};
                slide = &s;
                break;
            }
    const rv::Vec2 target = slide ? slide->rest : rect->anchoredPosition();
    // Must stop before the position is set below, or the old slide would go on moving the same
    // button.
    if (slide && slide->sequence.IsActive()) slide->sequence.Kill();

    // The starting look is applied at once, so the button is already hidden and lowered while its
    // delay runs.
    group->alpha = 0;
    rect->SetAnchoredPosition({target.x, target.y - offsetY});
    rv::Sequence seq = rv::tween::NewSequence();
    // Join starts the move together with the fade, after the delay. Unscaled time keeps the
    // buttons moving even when the time scale is 0.
    seq.AppendInterval(delay)
        .Append(rv::UiTweens::Fade(*group, 1, duration))
        .Join(rv::UiTweens::AnchorMove(*rect, target, duration).SetEase(rv::Ease::OutQuad))
        .SetUnscaled(true);
    if (slide) slide->sequence = seq;
}

void RetryCanvasController::UpdateSoundButton() {
    if (rv::Image* icon = soundIconImage.Get())
        icon->sprite = rv::Sprites::Load(MusicBox::isMuted() ? "Icons/soundIconMute" : "Icons/soundIcon");
}

// Without a panel carrying a MessageCanvasController the text is dropped silently.
void RetryCanvasController::ShowMessage(const std::string& text) {
    rv::GameObject* panel = errorMessagePanel.Get();
    if (auto* msg = panel ? panel->GetComponent<MessageCanvasController>() : nullptr) msg->ShowMessage(text);
}

// --- Buttons -------------------------------------------------------------------------------------

void RetryCanvasController::OnPauseButtonTapped() {
    Log("game_pause_button_tap");
    Utilities::DoPause();
    ShowPausePanel();
}

void RetryCanvasController::OnContinueButtonTapped() {
    Log("game_continue_button_tap");
    ShowHUDPanel();
    // ShowHUDPanel does not touch the tutorial panel, so it is restored separately. The flag is
    // cleared first and thus serves one pause, and a tutorial that is no longer in any step stays
    // hidden.
    if (tutorialUnderPause_) {
        tutorialUnderPause_ = false;
        if (Utilities::currentTutorialState != TutorialStateNone) ActivatePanel(tutorialPanel.Get(), true);
    }
    Utilities::DoContinue();
}

void RetryCanvasController::OnHomeButtonTapped() {
    Log("game_home_button_tap");
    // Puts back normal speed only: the method neither changes the game state nor loads a scene.
    rv::Time::SetTimeScale(1);
}

void RetryCanvasController::OnGameOverHomeButtonTapped() { rv::Time::SetTimeScale(1); }

// Returns true when the key was used. A run is paused unless a tutorial step is active, and a
// paused run continues. After a game over the key stands in for a tap on the back button by
// invoking its onClick, provided the retry panel is at full alpha.
bool RetryCanvasController::OnBackKey() {
    switch (Utilities::currentGameState) {
        case GameStateInGame:
            if (Utilities::currentTutorialState != TutorialStateNone) return false;
            OnPauseButtonTapped();
            return true;
        case GameStatePaused: OnContinueButtonTapped(); return true;
        case GameStateGameOver:
            if (rv::GameObject* back = backButton.Get())
                if (auto* b = back->GetComponent<rv::Button>(); b && IsActivePanel(retryPanel.Get())) {
                    b->onClick.Invoke();
                    return true;
                }
            return false;
        default: return false;
    }
}

void RetryCanvasController::OnSoundButtonTapped() {
    Log("game_sound_button_tap");
    // Switched before the icon is refreshed, because UpdateSoundButton picks the sprite from the
    // current mute state.
    MusicBox::MuteSound(!MusicBox::isMuted());
    UpdateSoundButton();
}

// Prepares a fresh run. The tutorial calls it too, when it begins and when it finishes, so the
// replay event is logged on those occasions as well.
void RetryCanvasController::OnReplayButtonTapped() {
    Log("game_replay_button_tap");
    Utilities::currentGameState = GameStateNewGame;
    // The reveal of the last game over must not go on showing its badge over the next run.
    if (revealSequence_.IsActive()) revealSequence_.Kill();
    if (rv::Image* flash = flashImage.Get()) {
        flash->color = rv::Color::Black();
        // The fade to 1 serves as the hold, keeping the screen black until the second fade clears
        // it.
        rv::tween::NewSequence()
            .Append(rv::UiTweens::Fade(*flash, 1, kReplayFlashHoldSeconds))
            .Append(rv::UiTweens::Fade(*flash, 0, kReplayFlashFadeSeconds));
    }
    // The label holds the score itself, so without this the next run would count on from the last
    // result.
    SetScore(0);
    ShowHUDPanel();
    MusicBox::DoLowPassEffect(false, false);
}

void RetryCanvasController::OnShopButtonTapped() {
    Log("game_shop_button_tap");
    MusicBox::PlaySound(SoundNames::kButtonTap4, 0, 0.2f);
    LevelChanger* changer = levelChanger.Get();
    rv::GameObject* main = mainCanvas.Get();
    rv::GameObject* shop = shopCanvas.Get();
    if (changer && main && shop) changer->ShowShop(*main, *shop, true);
}

void RetryCanvasController::OnLeaderboardButtonTapped() {
    Log("game_leaderboard_button_tap");
    MusicBox::PlaySound(SoundNames::kButtonTap4, 0, 0.2f);
    // Should the answer come after this component is gone, the handle gives null and the failure
    // message is skipped.
    rv::Handle<RetryCanvasController> self = this;
    SocialBox::ShowLeaderboards([self](bool success) {
        if (success) return;
        if (RetryCanvasController* c = self.Get())
            c->ShowMessage(Utilities::LocalizedString(TextKeys::kLeaderboardFailed));
    });
}

std::string RetryCanvasController::ShareText() {
    // Every platform other than Android, desktop included, gets the iOS link.
    const bool android = rv::Input::Platform() == rv::RuntimePlatform::Android;
    return std::string(kShareTag) + "\n" + (android ? kAndroidStoreLink : kIosStoreLink);
}

void RetryCanvasController::OnShareButtonTapped() {
    Log("game_share_button_tap");
    ShareSheet::Share(ShareText());
}

void RetryCanvasController::OnPointerDown(rv::GameObject& button) { rv::PressScale::Grow(button); }

void RetryCanvasController::OnPointerUp(rv::GameObject& button) { rv::PressScale::Shrink(button); }

// In a paused game the pressed size is written straight to the transform, with no PressScale
// involved. OnButtonTapUp tests the state again on release, so a press begun in a run and released
// after pausing grows one way and is reset the other.
void RetryCanvasController::OnButtonTapDown(rv::GameObject& button) {
    if (Utilities::currentGameState != GameStatePaused)
        rv::PressScale::Grow(button, kTapPressedScale);
    else
        button.transform().SetLocalScale({kTapPressedScale, kTapPressedScale, 0});
}

void RetryCanvasController::OnButtonTapUp(rv::GameObject& button) {
    if (Utilities::currentGameState != GameStatePaused)
        rv::PressScale::Shrink(button);
    else
        button.transform().SetLocalScale({1, 1, 0});
}

// --- Tutorial ------------------------------------------------------------------------------------

void RetryCanvasController::ShowTutorialMessage(bool isShow) {
    rv::GameObject* panel = tutorialPanel.Get();
    if (!panel) return;
    if (isShow) {
        // A panel asked for after the tutorial was called off (a run started while a step was left
        // over from an earlier scene) would have no step to show and hold the screen for ever.
        if (Utilities::currentTutorialState == TutorialStateNone) return;
        Utilities::ShowModalCanvasWithAnimation(*panel);
    } else {
        // Hiding has no state check, so the panel can be closed even after the tutorial state went
        // back to none.
        Utilities::DismissModalCanvasWithAnimation(*panel);
    }
}

// Sets up the first step for the current mode but does not show the panel; ShowTutorialMessage
// does that, and it needs the state assigned here.
void RetryCanvasController::OnTutorialButtonTapped() {
    Log("game_tutorial_button_tap");
    DeactivateTutorialObjects();
    SetLocalizedText(tutorialButtonText.Get(), TextKeys::kTutorialButtonNext);
    // The replay path stops a running reveal, zeroes the score and shows the HUD. Hiding the HUD
    // has to come after it, or the HUD would be back on screen behind the tutorial.
    OnReplayButtonTapped();
    ActivatePanel(HUDPanel.Get(), false);
    if (Utilities::currentGameMode == GameModeDrive) {
        Utilities::currentTutorialState = TutorialStateDriveIntroMessage;
        SetLocalizedText(tutorialDescriptionText.Get(), TextKeys::kDriveTutorialIntro);
        ActivateTutorialObject(obstacleAnimation);
    } else {
        Utilities::currentTutorialState = TutorialStateFerryIntroMessage;
        SetLocalizedText(tutorialDescriptionText.Get(), TextKeys::kFerryTutorialIntro);
        ActivateTutorialObject(bubblesAnimation);
    }
}

void RetryCanvasController::OnTutorialOkButtonTap() { GoToNextTutorialState(); }

// Moves one step along the chain. Drive goes from intro to swipe up, swipe down and final; ferry
// goes from intro to swipe and final. Leaving a final step ends the tutorial. The demos are all
// hidden first, so just the one belonging to the new step is seen.
void RetryCanvasController::GoToNextTutorialState() {
    DeactivateTutorialObjects();
    // The steps that teach the controls speak of swipes on a phone, of keys and the mouse on the desktop.
    const bool phone = rv::Input::IsMobilePlatform();
    // Sets the state, text and demo of a step together, so the three cannot get out of line.
    auto step = [this](TutorialState next, const char* textKey, const rv::Handle<rv::GameObject>& demo) {
        Utilities::currentTutorialState = next;
        UpdateTutorialTextWithAnimation(Utilities::LocalizedString(textKey));
        ActivateTutorialObject(demo);
    };
    switch (Utilities::currentTutorialState) {
        case TutorialStateDriveIntroMessage:
            step(TutorialStateDriveSwipeUpMessage,
                 phone ? TextKeys::kDriveTutorialSwipeUp : TextKeys::kDriveTutorialKeysUp, swipeUpAnimation);
            break;
        case TutorialStateDriveSwipeUpMessage:
            step(TutorialStateDriveSwipeDownMessage,
                 phone ? TextKeys::kDriveTutorialSwipeDown : TextKeys::kDriveTutorialKeysDown, swipeDownAnimation);
            break;
        case TutorialStateDriveSwipeDownMessage:
            step(TutorialStateDriveFinalMessage, TextKeys::kDriveTutorialFinal, perksAnimation);
            SetLocalizedText(tutorialButtonText.Get(), TextKeys::kTutorialButtonFinal);
            break;
        case TutorialStateDriveFinalMessage: FinishTutorial(Constants::IsShowedDriveTutorialKey); break;
        case TutorialStateFerryIntroMessage:
            step(TutorialStateFerrySwipeMessage, phone ? TextKeys::kFerryTutorialSwipe : TextKeys::kFerryTutorialMouse,
                 ferryFingerSwipeAnimation);
            break;
        case TutorialStateFerrySwipeMessage:
            step(TutorialStateFerryFinalMessage, TextKeys::kFerryTutorialFinal, tutorialShopAnimation);
            SetLocalizedText(tutorialButtonText.Get(), TextKeys::kTutorialButtonFinal);
            break;
        case TutorialStateFerryFinalMessage: FinishTutorial(Constants::IsShowedFerryTutorialKey); break;
        // With no tutorial running it returns before the tap sound, which the other cases reach
        // through break.
        case TutorialStateNone: return;
    }
    MusicBox::PlaySound(SoundNames::kButtonTap2, 0, 1);
}

// Stores the shown flag that Start checks, so this mode's tutorial does not begin by itself again,
// then starts a normal run.
void RetryCanvasController::FinishTutorial(const char* shownKey) {
    rv::Prefs::SetInt(shownKey, 1);
    rv::Prefs::Save();
    // Cleared before the new run, since the P and back keys refuse to pause while a tutorial step
    // is set.
    Utilities::currentTutorialState = TutorialStateNone;
    if (rv::GameObject* panel = tutorialPanel.Get()) Utilities::DismissModalCanvasWithAnimation(*panel);
    OnReplayButtonTapped();
}

void RetryCanvasController::UpdateTutorialTextWithAnimation(const std::string& text) {
    rv::Label* label = tutorialDescriptionText.Get();
    if (!label) return;
    rv::Handle<rv::Label> h = label;
    // The text is swapped when the first fade completes, at alpha 0, so the change itself is not
    // seen. The callback owns a copy of the text and finds the label through a handle.
    rv::tween::NewSequence()
        .Append(rv::UiTweens::Fade(*label, 0, kTutorialTextFadeSeconds).OnComplete([h, text] {
            SetLanguageText(h.Get(), text);
        }))
        .Append(rv::UiTweens::Fade(*label, 1, kTutorialTextFadeSeconds));
}

void RetryCanvasController::ActivateTutorialObject(const rv::Handle<rv::GameObject>& demo) {
    if (rv::GameObject* go = demo.Get()) go->SetActive(true);
}

void RetryCanvasController::DeactivateTutorialObjects() {
    // A new demo object has to join this list, or it would stay on screen through the following
    // steps.
    for (const auto* demo : {&bubblesAnimation, &ferryFingerSwipeAnimation, &tutorialShopAnimation, &obstacleAnimation,
                             &perksAnimation, &swipeUpAnimation, &swipeDownAnimation})
        if (rv::GameObject* go = demo->Get()) go->SetActive(false);
}

// --- Lifecycle -----------------------------------------------------------------------------------

void RetryCanvasController::Awake() {
    // A tutorial left unfinished in another scene must not hold this scene's runs back; the scene
    // start below begins this mode's tutorial again when it was never completed.
    Utilities::currentTutorialState = TutorialStateNone;
}

void RetryCanvasController::Start() {
    SetScore(0);
    // Hiding everything first matters for the calls below: a panel the scene left at full alpha
    // would make ShowHUDPanel or ShowRetryPanel return early and skip its work.
    for (rv::GameObject* panel :
         {retryPanel.Get(), pausePanel.Get(), HUDPanel.Get(), tutorialPanel.Get(), newBestPanel.Get()})
        ActivatePanel(panel, false);
    // Any state but a running game opens on the retry panel. That path also runs UpdateHighscore
    // with the score of 0 just set, which fills in the best-score line.
    if (Utilities::currentGameState == GameStateInGame)
        ShowHUDPanel();
    else
        ShowRetryPanel();
    const bool drive = Utilities::currentGameMode == GameModeDrive;
    const bool ferry = Utilities::currentGameMode == GameModeFerry;
    // FinishTutorial writes 1 under these keys; 0 or less counts as not yet completed. The
    // tutorial then replaces the panel opened above.
    if ((drive && rv::Prefs::GetInt(Constants::IsShowedDriveTutorialKey) <= 0) ||
        (ferry && rv::Prefs::GetInt(Constants::IsShowedFerryTutorialKey) <= 0))
        OnTutorialButtonTapped();
}

void RetryCanvasController::Update() {
    // P on a keyboard pauses a run, and continues it again.
    if (rv::Input::GetKeyDown(rv::Key::P)) {
        // During a tutorial step P does not pause, the same rule as in OnBackKey, but a game
        // already paused can still be continued.
        if (Utilities::currentGameState == GameStateInGame && Utilities::currentTutorialState == TutorialStateNone)
            OnPauseButtonTapped();
        else if (Utilities::currentGameState == GameStatePaused)
            OnContinueButtonTapped();
    }
    // The captions are rewritten when the language changes and not on every frame.
    if (captionsLanguage_.Changed()) {
        SetLocalizedText(replayButtonText.Get(), TextKeys::kReplayButton);
        SetLocalizedText(pauseText.Get(), TextKeys::kPause);
        SetLocalizedText(newBestText.Get(), TextKeys::kNewBest);
    }
    if (rv::GameObject* badge = badgeGO.Get())
        if (badge->activeSelf() != Utilities::lastIsAbilityToBuy) badge->SetActive(Utilities::lastIsAbilityToBuy);
}

void RetryCanvasController::OnApplicationPause(bool paused) {
    // Acts on the way out only; coming back leaves the game paused until the player continues.
    // Unlike the P and back keys it does not look at the tutorial state, so a pause can land on
    // top of an open tutorial panel, the case tutorialUnderPause_ covers.
    if (paused && Utilities::currentGameState == GameStateInGame) {
        Utilities::DoPause();
        ShowPausePanel();
    }
}

// Points a cloned controller's handles at the clone's own objects. A newly added handle needs an
// entry here, or the copy would keep working on the source's object.
void RetryCanvasController::RemapReferences(const rv::CloneMap& map) {
    mainCanvas = map.Remap(mainCanvas);
    shopCanvas = map.Remap(shopCanvas);
    flashImage = map.Remap(flashImage);
    levelChanger = map.Remap(levelChanger);
    for (auto* h : {&leaderboardButton,
                    &shopButton,
                    &shareButton,
                    &dashboardPanel,
                    &replayButton,
                    &helpButton,
                    &backButton,
                    &coinButton,
                    &backgroundImage,
                    &retryPanel,
                    &HUDPanel,
                    &pausePanel,
                    &homeButton,
                    &continueButton,
                    &soundButton,
                    &tutorialPanel,
                    &bubblesAnimation,
                    &ferryFingerSwipeAnimation,
                    &tutorialShopAnimation,
                    &obstacleAnimation,
                    &perksAnimation,
                    &swipeUpAnimation,
                    &swipeDownAnimation,
                    &newBestPanel,
                    &badgeGO,
                    &errorMessagePanel})
        *h = map.Remap(*h);
    for (auto* h : {&scoreText, &highscoreText, &lastScoreText, &tutorialDescriptionText, &tutorialButtonText,
                    &replayButtonText, &pauseText, &newBestText})
        *h = map.Remap(*h);
    soundIconImage = map.Remap(soundIconImage);
    // The slots hold the source's buttons, resting places and sequences. Emptied, they are filled
    // again from the clone's own buttons the first time its pause panel opens.
    for (PauseSlide& s : pauseSlides_) s = PauseSlide{};
    captionsLanguage_.Forget();
}

}  // namespace rovanta
