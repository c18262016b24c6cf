#pragma once
// The in-game canvas of a game scene: the HUD (score and pause button) while a run is played, the
// pause panel with its continue, home and sound buttons, the game-over panel with its white flash,
// the run's score, the best line, the new-best badge and the replay, shop, leaderboard and share
// buttons, and the guided tutorial of the mode's first run.
//
// The course driver owns the run and asks for the panels; this screen moves the game state only on
// replay (a new game) and on pause and continue. The running score is the text of the HUD's score
// label, "RetryCanvas/HUDPanel/ScoreText", which a falling bubble may also count up by that path.
// Every reference is set by the scene (RetryCanvasBuilder); its handlers are bound there.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/play/RetryCanvas.h"
#include "game/widgets/LocalizedText.h"

namespace rv {
class GameObject;
class Image;
class Label;
}  // namespace rv

namespace rovanta {

class LevelChanger;

class RetryCanvasController : public rv::ComponentT<RetryCanvasController, RetryCanvas> {
public:
    // --- Timings (seconds) ----------------------------------------------------------------------
    /// Game over: the white flash fades out, then the dashboard and the replay button fade in.
    static constexpr float kFlashFadeSeconds = 1.0f;
    static constexpr float kDashboardFadeSeconds = 0.5f;
    static constexpr float kReplayFadeSeconds = 0.5f;
    /// Replay: the black flash holds, then fades out.
    static constexpr float kReplayFlashHoldSeconds = 0.1f;
    static constexpr float kReplayFlashFadeSeconds = 0.5f;
    /// The pause panel's buttons rise this far (canvas units) and fade in, one after another.
    static constexpr float kPauseButtonRise = 100.0f;
    static constexpr float kPauseButtonSeconds = 0.3f;
    static constexpr float kPauseButtonStagger = 0.1f;
    /// The tap buttons' press effect grows further than the usual one.
    static constexpr float kTapPressedScale = 1.2f;
    /// The tutorial message fades out, changes, and fades in, each half this long.
    static constexpr float kTutorialTextFadeSeconds = 0.3f;

    /// The first words of the share text, then a line feed and the game's store page.
    static constexpr const char* kShareTag = "#rovanta";
    static constexpr const char* kAndroidStoreLink =
        "https://play.google.com/store/apps/details?id=com.tamberly.rovanta";
    static constexpr const char* kIosStoreLink = "https://apps.apple.com/app/rovanta/id1578213649";

    // --- Scene-set references, in the scene's order ----------------------------------------------
    std::string currentSceneName;
    /// The game canvas (hidden while the shop is open) and the scene's shop canvas.
    rv::Handle<rv::GameObject> mainCanvas;
    rv::Handle<rv::GameObject> shopCanvas;
    /// The white game-over flash and the black replay flash; transparent otherwise.
    rv::Handle<rv::Image> flashImage;
    rv::Handle<LevelChanger> levelChanger;
    rv::Handle<rv::GameObject> leaderboardButton, shopButton, shareButton;
    /// The game-over panel's card, and its replay button (each with a group).
    rv::Handle<rv::GameObject> dashboardPanel;
    rv::Handle<rv::GameObject> replayButton;
    rv::Handle<rv::GameObject> helpButton, backButton, coinButton, backgroundImage;
    rv::Handle<rv::GameObject> retryPanel;
    rv::Handle<rv::GameObject> HUDPanel;
    rv::Handle<rv::GameObject> pausePanel;
    rv::Handle<rv::Label> scoreText;
    rv::Handle<rv::Label> highscoreText;
    rv::Handle<rv::Label> lastScoreText;
    /// The pause panel's buttons (each with a group); they slide in.
    rv::Handle<rv::GameObject> homeButton, continueButton, soundButton;
    rv::Handle<rv::Image> soundIconImage;
    rv::Handle<rv::GameObject> tutorialPanel;
    rv::Handle<rv::Label> tutorialDescriptionText, tutorialButtonText;
    /// The seven looping demonstrations of the tutorial; one is active at a time while it runs.
    rv::Handle<rv::GameObject> bubblesAnimation, ferryFingerSwipeAnimation, tutorialShopAnimation, obstacleAnimation,
        perksAnimation, swipeUpAnimation, swipeDownAnimation;
    rv::Handle<rv::Label> replayButtonText;
    rv::Handle<rv::Label> pauseText;
    rv::Handle<rv::GameObject> newBestPanel;
    rv::Handle<rv::Label> newBestText;
    /// Shown exactly while something locked in the shop is affordable.
    rv::Handle<rv::GameObject> badgeGO;
    /// A MessageCanvasController for errors.
    rv::Handle<rv::GameObject> errorMessagePanel;

    // --- What the course driver asks (RetryCanvas) -------------------------------------------------
    int GetCurrentScore() const override;
    void IncrementCurrentScore() override;
    /// Shows the HUD (nothing when it is already up).
    void ShowHUDPanel() override;
    /// The game-over reveal; called on every frame of a game over, only the first call acts.
    void ShowRetryPanel() override;
    /// Pops the tutorial panel in (true) or out (false).
    void ShowTutorialMessage(bool isShow) override;
    /// The lowest edge of the HUD panel's elements; the screen's top when there is no HUD.
    float GetHUDBottomScreenY() const override;

    void ShowPausePanel();
    void ShowMessage(const std::string& text);

    // --- Tutorial ---------------------------------------------------------------------------------
    /// Starts the tutorial of the current mode on a fresh run.
    void OnTutorialButtonTapped();
    void OnTutorialOkButtonTap();
    void GoToNextTutorialState();
    /// Fades the message out, changes it to `text`, and fades it back in.
    void UpdateTutorialTextWithAnimation(const std::string& text);

    // --- Buttons ----------------------------------------------------------------------------------
    void OnPauseButtonTapped();
    void OnContinueButtonTapped();
    /// The pause panel's home button: logs its tap and restores the time scale.
    void OnHomeButtonTapped();
    /// The game-over panel's home button: restores the time scale; it has no event of its own.
    void OnGameOverHomeButtonTapped();
    /// The back key (Esc): in a run it pauses as the pause button does, on the pause panel it
    /// continues, over the game-over panel it goes home as that panel's home button does. True when
    /// it acted; during a tutorial step it does nothing.
    bool OnBackKey();
    void OnSoundButtonTapped();
    void OnReplayButtonTapped();
    void OnShopButtonTapped();
    void OnLeaderboardButtonTapped();
    void OnShareButtonTapped();
    /// Press effects: 1.1 and back on game time.
    void OnPointerDown(rv::GameObject& button);
    void OnPointerUp(rv::GameObject& button);
    /// Press effects: 1.2 and back; at once while paused (game time stands still then).
    void OnButtonTapDown(rv::GameObject& button);
    void OnButtonTapUp(rv::GameObject& button);
    /// "Best: 9": the label as its table writes it (colon included) and the number, in the order the
    /// language reads.
    static std::string ScoreLine(const std::string& label, int value, bool rightToLeft);
    /// The share text for the platform the game runs on.
    static std::string ShareText();

    // --- Steps ------------------------------------------------------------------------------------
    static void ActivatePanel(rv::GameObject* panel, bool isActive);
    static bool IsActivePanel(const rv::GameObject* panel);
    void UpdateLastScore();
    /// Stores a new best of the mode, writes the best line and reports the run; true on a new best.
    bool UpdateHighscore();
    /// Drops the button `offsetY` below its place, then after `delay` raises it back and fades it
    /// in over `duration`, all on real time.
    void AnimatePauseButtons(rv::GameObject* button, float offsetY, float duration, float delay);
    void UpdateSoundButton();

    // --- Lifecycle ----------------------------------------------------------------------------------
    /// No tutorial runs when a game scene starts; its scene start begins one when the mode needs it.
    void Awake() override;
    void Start() override;
    void Update() override;
    /// Sent to the background during play: pause.
    void OnApplicationPause(bool paused) override;
    /// After the course driver, which sets the mode and starts the run.
    int ExecutionOrder() const override { return -10; }
    void RemapReferences(const rv::CloneMap& map) override;

private:
    void SetScore(int score);
    void ActivateTutorialObject(const rv::Handle<rv::GameObject>& demo);
    void DeactivateTutorialObjects();
    void FinishTutorial(const char* shownKey);

    rv::Sequence revealSequence_;
    // The language the panel's captions were last set in: they are set again only when it changes.
    LanguageWatch captionsLanguage_;
    // Each pause button's place on the panel, taken once, so a pause that comes while the buttons
    // still rise from the last one cannot leave them lower each time.
    struct PauseSlide {
        rv::Handle<rv::GameObject> button;
        rv::Vec2 rest{};
        bool known = false;
        rv::Sequence sequence;
    };
    PauseSlide pauseSlides_[3];
    /// A pause came while a tutorial card was up: the card steps aside under the pause panel (the
    /// two would print over each other) and comes back on continue.
    bool tutorialUnderPause_ = false;
};

}  // namespace rovanta
