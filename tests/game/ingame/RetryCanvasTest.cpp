// The in-game canvas on a small scene of its own, played through the input layer. The test stands
// in for nothing: it does what a course driver does at its moments (start a run, count, end it) by
// calling the canvas as the driver calls it, and sets the game state the vehicle would set.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/core/Constants.h"
#include "game/core/TextKeys.h"
#include "game/ingame/RetryCanvasController.h"
#include "game/scenes/RetryCanvasBuilder.h"
#include "game/services/LocalLeaderboard.h"
#include "game/widgets/LevelChanger.h"
#include "tests/game/menus/ScreenTest.h"

namespace rovanta {
namespace {

using namespace rv;

// Loads a scene with the canvas, its level changer, the music box and the social box but no
// vehicle or driver, so the helpers below play the missing parts. A test usually calls StartScene,
// then Score and GameOverFor for a finished run, or DriverStartsRun after a step that puts the
// state back to GameStateNewGame. Results are read from the panels, the saved preferences, the
// analytics events and the log file.
class RetryCanvasTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Reports() counts lines in this file, so the log has to go there before a scene runs.
        log::SetFile(paths::DataFile("log.txt"));
        // Stands in for the real leaderboard screen: opening it only raises a counter, which lets
        // a test tell an opened board from a refused one.
        LocalLeaderboard::SetScreen([this] { ++boardsOpened; });
        ShareSheet::SetNotice([this](const std::string& m) { notice = m; });
        // The builder runs on each load of "Game", so a test that calls StartScene in a loop gets
        // a newly built canvas each time. The level changer is created inside the call because the
        // canvas builder takes it as an argument.
        world->RegisterScene("Game", [](World& w) {
            MusicBox::AddToScene(w);
            w.CreateObject("SocialBox").AddComponent<SocialBox>();
            BuildRetryCanvas(w, LevelChanger::AddToScene(w));
        });
    }
    void TearDown() override {
        // The callback set in SetUp captures this fixture, so it is replaced with an empty one
        // before the fixture is destroyed; a later call would otherwise reach a dead object.
        LocalLeaderboard::SetScreen({});
        log::SetFile("");
        ScreenTest::TearDown();
    }
    // The scene starts as a course driver leaves it: the mode set and a run started.
    void StartScene(GameMode mode, bool tutorialDone = true) {
        // Both flags are written whatever the mode, so a value left by an earlier StartScene
        // cannot decide whether the tutorial opens. They must be set before the load, because the
        // tutorial step is already chosen when StartScene returns.
        Prefs::SetInt(Constants::IsShowedDriveTutorialKey, tutorialDone ? 1 : 0);
        Prefs::SetInt(Constants::IsShowedFerryTutorialKey, tutorialDone ? 1 : 0);
        Utilities::currentGameMode = mode;
        Utilities::currentGameState = GameStateInGame;
        world->LoadSceneNow("Game");
        // Gives the opening animations time to finish, so a test starts from a settled canvas.
        Seconds(0.6f);
    }
    // What the course driver does on its step after a replay.
    void DriverStartsRun() {
        // A failed ASSERT leaves only this helper, not the calling test. The check also proves
        // something about the canvas: StartScene sets GameStateInGame, so finding GameStateNewGame
        // here means the canvas itself asked for a new run, by a replay or by a tutorial starting
        // or ending.
        ASSERT_EQ(Utilities::currentGameState, GameStateNewGame);
        Utilities::currentGameState = GameStateInGame;
        // The ferry's intro step is the one case where the run starts without the HUD. The drive
        // tutorial gets both the HUD and the card.
        if (Utilities::currentTutorialState != TutorialStateFerryIntroMessage) Ctl().ShowHUDPanel();
        if (Utilities::currentTutorialState != TutorialStateNone) Ctl().ShowTutorialMessage(true);
    }
    // Adds points one at a time because the canvas only offers an increment. Score(0) makes no
    // call at all, which the case of a run without points relies on.
    void Score(int points) {
        for (int i = 0; i < points; ++i) Ctl().IncrementCurrentScore();
    }
    // A crash, then the driver's call on every frame of the game over.
    void GameOverFor(float seconds) {
        // Calls ShowRetryPanel before every frame, sixty times for each second asked:
        // GameOverFor(0.75f) makes 45 calls. The canvas must therefore treat repeated calls as one
        // game over. Calling this helper again continues the same reveal instead of restarting it,
        // so a test can stop at several moments of it.
        Utilities::currentGameState = GameStateGameOver;
        for (int i = 0; i < int(seconds * 60); ++i) {
            Ctl().ShowRetryPanel();
            Frames(1);
        }
    }
    // Looked up afresh on each call, since a reference kept across a second StartScene would point
    // into the scene that was replaced.
    RetryCanvasController& Ctl() { return *Object("RetryCanvas").GetComponent<RetryCanvasController>(); }
    // Asks the controller's own test for an active panel, so these checks follow the same rule as
    // the game. Tests that care about a fade read the alpha instead.
    bool Active(const char* path) { return RetryCanvasController::IsActivePanel(&Object(path)); }
    // Counts over the whole log, so a test with several runs has to compare with the count taken
    // before. A file that cannot be opened counts as 0.
    int Reports() {
        std::ifstream in(paths::DataFile("log.txt"));
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("Successfully reported") != std::string::npos;
        return n;
    }
    int boardsOpened = 0;
    std::string notice;
};

// The reveal is checked at three moments counted from the crash: after 58 frames (1 + 57, about
// 0.97 s) the dashboard is still hidden, after 91 (about 1.5 s) it is full while the replay button
// is not, and after 136 (about 2.3 s) the button and the badge are both full.
TEST_F(RetryCanvasTest, GameOverRevealsOnceThoughAskedEveryFrameAndANewBestGetsItsBadge) {
    StartScene(GameModeDrive);
    EXPECT_TRUE(Active("RetryCanvas/HUDPanel"));
    // The old best of 4 lies below the 7 points scored next, which makes this run a new best.
    Utilities::UpdateBestLocalScore(4);
    Score(7);
    EXPECT_EQ(TextOf("RetryCanvas/HUDPanel/ScoreText"), "7");
    Utilities::currentGameState = GameStateGameOver;
    // The first call is made by hand so the flash can be seen one frame after the crash, before it
    // has faded below 0.9.
    Ctl().ShowRetryPanel();
    Frames(1);
    EXPECT_TRUE(Active("RetryCanvas/RetryPanel"));
    EXPECT_FALSE(Active("RetryCanvas/HUDPanel"));
    EXPECT_GT(Object("RetryCanvas/FlashImage").GetComponent<Image>()->color.a, 0.9f);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/RetryPanel/DashboardPanel"), 0);
    GameOverFor(0.95f);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/RetryPanel/DashboardPanel"), 0);
    GameOverFor(0.55f);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/RetryPanel/DashboardPanel"), 1);
    EXPECT_LT(AlphaOf("RetryCanvas/RetryPanel/ReplayButton"), 1);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/RetryPanel/NewBestPanel"), 0);
    GameOverFor(0.75f);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/RetryPanel/ReplayButton"), 1);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/RetryPanel/NewBestPanel"), 1);
    EXPECT_TRUE(HasSound("successUnlock"));

    EXPECT_EQ(TextOf("RetryCanvas/RetryPanel/DashboardPanel/LastScoreText"), "7");
    EXPECT_EQ(TextOf("RetryCanvas/RetryPanel/DashboardPanel/HighscoreText"),
              Utilities::LocalizedString(TextKeys::kBestScore) + " 7");
    EXPECT_EQ(Utilities::GetBestLocalScore(), 7);
    const auto best = EventLines("game_new_best_score");
    // One event and, below, one report, although ShowRetryPanel has been called well over a
    // hundred times by now.
    ASSERT_EQ(best.size(), 1u);
    EXPECT_NE(best[0].find("\"value\":7"), std::string::npos) << best[0];
    EXPECT_EQ(Reports(), 1);
}

// A new best needs a score strictly above the old one. The case 0 against 0 is the first run that
// ends without a point: no badge, yet the best line reads " 0" and the score is still reported.
TEST_F(RetryCanvasTest, AScoreThatOnlyEqualsTheBestIsNoNewBestAndIsReportedAnyway) {
    struct Case {
        int best, score;
        const char* line;
    };
    for (const Case& c : {Case{5, 5, " 5"}, Case{0, 0, " 0"}}) {
        // Overwrites the stored best even with a lower value: the second case takes it from 5 down
        // to 0.
        Utilities::UpdateBestLocalScore(c.best);
        StartScene(GameModeFerry);
        // The log keeps the first case's report, so each case is measured against the count before
        // its own run.
        const int reports = Reports();
        Score(c.score);
        GameOverFor(2.5f);
        EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/RetryPanel/NewBestPanel"), 0);
        EXPECT_EQ(Utilities::GetBestLocalScore(), c.best);
        EXPECT_EQ(TextOf("RetryCanvas/RetryPanel/DashboardPanel/HighscoreText"),
                  Utilities::LocalizedString(TextKeys::kBestScore) + c.line);
        EXPECT_EQ(Reports(), reports + 1);
    }
    EXPECT_TRUE(EventLines("game_new_best_score").empty());
}

// Replay resets the canvas at once but leaves the state at GameStateNewGame. Moving on to
// GameStateInGame is the driver's work, and no driver is in this scene.
TEST_F(RetryCanvasTest, ReplayStartsAFreshRunFromTheGameOverPanel) {
    StartScene(GameModeDrive);
    Score(3);
    GameOverFor(2.5f);
    MusicBox::DoLowPassEffect(false, true);
    TapOn("RetryCanvas/RetryPanel/ReplayButton");
    EXPECT_EQ(Utilities::currentGameState, GameStateNewGame);
    EXPECT_EQ(TextOf("RetryCanvas/HUDPanel/ScoreText"), "0");
    EXPECT_TRUE(Active("RetryCanvas/HUDPanel"));
    EXPECT_FALSE(Active("RetryCanvas/RetryPanel"));
    // Read straight after the tap with no extra time run, so the filter must already be open when
    // the new run begins.
    EXPECT_FLOAT_EQ(MusicBox::musicLowPassFilter->cutoffFrequency(), MusicBox::kClearCutoffHz);
    auto* flash = Object("RetryCanvas/FlashImage").GetComponent<Image>();
    // Replay uses the same image as the crash flash. A red of 0 rules out a white flash, and by
    // 0.7 s it has to be fully gone or it would tint the new run.
    EXPECT_EQ(flash->color.r, 0);
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(flash->color.a, 0);
    EXPECT_EQ(CountOf(Events(), "game_replay_button_tap"), 1);
}

// With the time scale at 0 the buttons still move and fade, so their animation has to run on
// unscaled time. If it followed game time, the pause panel would never finish opening.
TEST_F(RetryCanvasTest, PauseSlidesItsButtonsInWhileTimeStandsStillAndContinueRampsBack) {
    StartScene(GameModeDrive);
    // The resting place is read before the pause, as the slide moves the button away from it. At
    // 0.15 s the button must be below this point, by less than 100 units, and at the end exactly
    // on it.
    const Vec2 rest = Object("RetryCanvas/PausePanel/ContinueButton").GetComponent<RectTransform>()->anchoredPosition();
    TapOn("RetryCanvas/HUDPanel/PauseButton");
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(Active("RetryCanvas/PausePanel"));
    EXPECT_FALSE(Active("RetryCanvas/HUDPanel"));
    Seconds(0.15f);
    const Vec2 mid = Object("RetryCanvas/PausePanel/ContinueButton").GetComponent<RectTransform>()->anchoredPosition();
    EXPECT_LT(mid.y, rest.y);
    EXPECT_GT(mid.y, rest.y - 100);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/PausePanel/SoundButton"), 0);  // still waiting its 0.2 s
    // Brings the total to 0.65 s, enough for the button that starts last.
    Seconds(0.5f);
    for (const char* b : {"ContinueButton", "HomeButton", "SoundButton"}) {
        const std::string path = std::string("RetryCanvas/PausePanel/") + b;
        EXPECT_FLOAT_EQ(AlphaOf(path.c_str()), 1);
    }
    EXPECT_FLOAT_EQ(Object("RetryCanvas/PausePanel/ContinueButton").GetComponent<RectTransform>()->anchoredPosition().y,
                    rest.y);

    TapOn("RetryCanvas/PausePanel/ContinueButton");
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_TRUE(Active("RetryCanvas/HUDPanel"));
    // Continuing does not jump back to full speed: the scale is still under a half just after the
    // tap and reaches 1 within the next 0.6 s, which gives the player a moment to react.
    EXPECT_LT(Time::TimeScale(), 0.5f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    const auto events = Events();
    EXPECT_EQ(CountOf(events, "game_pause_button_tap"), 1);
    EXPECT_EQ(CountOf(events, "game_continue_button_tap"), 1);
}

// No time is run between a tap and its checks, so the mute and the icon must change within the tap
// itself. Muting and unmuting each log an event, hence 2 at the end.
TEST_F(RetryCanvasTest, TheSoundButtonMutesAndSwapsItsIconAtOnce) {
    StartScene(GameModeDrive);
    TapOn("RetryCanvas/HUDPanel/PauseButton");
    Seconds(0.6f);
    auto* icon = Object("RetryCanvas/PausePanel/SoundButton/Icon").GetComponent<Image>();
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name(), "Icons/soundIcon");
    TapOn("RetryCanvas/PausePanel/SoundButton");
    EXPECT_TRUE(MusicBox::isMuted());
    EXPECT_EQ(icon->sprite->name(), "Icons/soundIconMute");
    TapOn("RetryCanvas/PausePanel/SoundButton");
    EXPECT_FALSE(MusicBox::isMuted());
    EXPECT_EQ(icon->sprite->name(), "Icons/soundIcon");
    EXPECT_EQ(CountOf(Events(), "game_sound_button_tap"), 2);
}

// Leaving the app pauses a run in play, and returning must not resume it without the player. After
// a game over the same round trip has to leave the retry panel alone.
TEST_F(RetryCanvasTest, GoingToTheBackgroundPausesPlayOnlyAndComingBackChangesNothing) {
    StartScene(GameModeDrive);
    world->SetApplicationPaused(true);
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    EXPECT_TRUE(Active("RetryCanvas/PausePanel"));
    world->SetApplicationPaused(false);
    Seconds(0.5f);
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    EXPECT_TRUE(Active("RetryCanvas/PausePanel"));

    TapOn("RetryCanvas/PausePanel/ContinueButton");
    Seconds(0.6f);
    GameOverFor(2.5f);
    world->SetApplicationPaused(true);
    world->SetApplicationPaused(false);
    Frames(1);
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
    EXPECT_TRUE(Active("RetryCanvas/RetryPanel"));
    EXPECT_FALSE(Active("RetryCanvas/PausePanel"));
    // A pause caused by leaving the app is not a tap on the button, so it logs no such event.
    EXPECT_EQ(CountOf(Events(), "game_pause_button_tap"), 0);
}

// The intro counts as the first of the four steps, so the loop makes three taps and the one after
// it ends the tutorial. The texts expected are those for keys, as the test runs with the desktop
// platform.
TEST_F(RetryCanvasTest, TheDriveTutorialWalksFourStepsStoresItsFlagAndStartsANormalRun) {
    StartScene(GameModeDrive, false);
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateDriveIntroMessage);
    EXPECT_TRUE(Object("RetryCanvas/TutorialPanel/Card/DemoArea/ObstacleAnimation").activeSelf());
    DriverStartsRun();
    Seconds(0.3f);
    EXPECT_TRUE(Active("RetryCanvas/TutorialPanel"));
    const std::string next = Utilities::LocalizedString(TextKeys::kTutorialButtonNext);
    const std::string final = Utilities::LocalizedString(TextKeys::kTutorialButtonFinal);
    struct Step {
        TutorialState state;
        const char* demo;
        const char* text;
        // Holds references to the two strings above, which must outlive the table.
        const std::string& caption;
    };
    const Step steps[] = {
        {TutorialStateDriveSwipeUpMessage, "SwipeUpAnimation", TextKeys::kDriveTutorialKeysUp, next},
        {TutorialStateDriveSwipeDownMessage, "SwipeDownAnimation", TextKeys::kDriveTutorialKeysDown, next},
        {TutorialStateDriveFinalMessage, "PerksAnimation", TextKeys::kDriveTutorialFinal, final},
    };
    for (const Step& s : steps) {
        TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
        // Leaves time for the change of text: the step moves on with the tap, the words on the
        // card follow later.
        Seconds(0.7f);
        EXPECT_EQ(Utilities::currentTutorialState, s.state);
        EXPECT_EQ(TextOf("RetryCanvas/TutorialPanel/Card/DescriptionText"), Utilities::LocalizedString(s.text));
        EXPECT_EQ(TextOf("RetryCanvas/TutorialPanel/Card/OkButton/Text"), s.caption);
        // Counts the active demos as well as checking the expected one, so a demo left running
        // from the step before makes the test fail.
        int active = 0;
        for (GameObject* demo : Object("RetryCanvas/TutorialPanel/Card/DemoArea").children()) {
            active += demo->activeSelf();
            if (demo->name() == s.demo) {
                EXPECT_TRUE(demo->activeSelf()) << s.demo;
            }
        }
        EXPECT_EQ(active, 1);
        EXPECT_TRUE(HasSound("buttonTap2"));
    }
    TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    EXPECT_EQ(Prefs::GetInt(Constants::IsShowedDriveTutorialKey), 1);
    // Its assertion on GameStateNewGame shows that the last OK asked for a new run rather than
    // letting the tutorial's run go on.
    DriverStartsRun();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/TutorialPanel"), 0);
    EXPECT_TRUE(Active("RetryCanvas/HUDPanel"));
    EXPECT_EQ(TextOf("RetryCanvas/HUDPanel/ScoreText"), "0");
    for (GameObject* demo : Object("RetryCanvas/TutorialPanel/Card/DemoArea").children())
        EXPECT_FALSE(demo->activeSelf()) << demo->name();
    const auto events = Events();
    // Logged once for the whole walk, not once for each of the four OK taps.
    EXPECT_EQ(CountOf(events, "game_tutorial_button_tap"), 1);
    EXPECT_EQ(CountOf(events, "game_replay_button_tap"), 2);  // at its start and at its end
}

// The helper skips ShowHUDPanel during the ferry's intro, so the HUD stays hidden until the run
// after the last step. The three steps are the intro, the swipe and the shop.
TEST_F(RetryCanvasTest, TheFerryTutorialKeepsTheHudHiddenAndEndsAfterThreeSteps) {
    StartScene(GameModeFerry, false);
    DriverStartsRun();
    Seconds(0.3f);
    EXPECT_FALSE(Active("RetryCanvas/HUDPanel"));
    EXPECT_TRUE(Object("RetryCanvas/TutorialPanel/Card/DemoArea/BubblesAnimation").activeSelf());
    TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
    Seconds(0.7f);
    EXPECT_TRUE(Object("RetryCanvas/TutorialPanel/Card/DemoArea/FerryFingerSwipeAnimation").activeSelf());
    TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
    Seconds(0.7f);
    EXPECT_TRUE(Object("RetryCanvas/TutorialPanel/Card/DemoArea/TutorialShopAnimation").activeSelf());
    EXPECT_EQ(TextOf("RetryCanvas/TutorialPanel/Card/OkButton/Text"),
              Utilities::LocalizedString(TextKeys::kTutorialButtonFinal));
    TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    EXPECT_EQ(Prefs::GetInt(Constants::IsShowedFerryTutorialKey), 1);
    DriverStartsRun();
    EXPECT_TRUE(Active("RetryCanvas/HUDPanel"));
}

// The step advances on each tap while the text changes through a fade. The second tap lands inside
// the first one's fade, and the text of the skipped step must not appear over the later one. The
// full alpha at the end shows that the interrupted fade did not leave the label half visible.
TEST_F(RetryCanvasTest, TwoOkTapsWithinAFewFramesAdvanceTwoStepsAndShowTheLaterText) {
    StartScene(GameModeDrive, false);
    DriverStartsRun();
    Seconds(0.3f);
    TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
    Seconds(0.1f);
    TapOn("RetryCanvas/TutorialPanel/Card/OkButton");  // 0.13 s after the first
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateDriveSwipeDownMessage);
    Seconds(0.7f);
    EXPECT_EQ(TextOf("RetryCanvas/TutorialPanel/Card/DescriptionText"),
              Utilities::LocalizedString(TextKeys::kDriveTutorialKeysDown));
    EXPECT_FLOAT_EQ(Object("RetryCanvas/TutorialPanel/Card/DescriptionText").GetComponent<Label>()->color.a, 1);
}

// Each control step carries two pictures, one for touch and one for keys or the mouse, and the
// platform picks both the picture and the text.
TEST_F(RetryCanvasTest, TheControlStepsTeachSwipesOnAPhoneAndKeysOrTheMouseOnTheDesktop) {
    struct Case {
        GameMode mode;
        RuntimePlatform platform;
        const char* demo;
        const char* text;
        const char* picture;  // shown; the other of finger and keys or mouse is hidden
        const char* hidden;
    };
    const Case cases[] = {
        {GameModeDrive, RuntimePlatform::Desktop, "SwipeUpAnimation", TextKeys::kDriveTutorialKeysUp, "Key", "Finger"},
        {GameModeDrive, RuntimePlatform::Android, "SwipeUpAnimation", TextKeys::kDriveTutorialSwipeUp, "Finger", "Key"},
        {GameModeFerry, RuntimePlatform::Desktop, "FerryFingerSwipeAnimation", TextKeys::kFerryTutorialMouse, "Mouse",
         "Finger"},
        {GameModeFerry, RuntimePlatform::IOS, "FerryFingerSwipeAnimation", TextKeys::kFerryTutorialSwipe, "Finger",
         "Mouse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.demo) + " on " + Input::PlatformName(c.platform));
        // Set before the scene loads, so the canvas sees the platform from its first frame.
        Input::SetPlatform(c.platform);
        StartScene(c.mode, false);
        DriverStartsRun();
        Seconds(0.3f);
        TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
        Seconds(0.7f);
        EXPECT_EQ(TextOf("RetryCanvas/TutorialPanel/Card/DescriptionText"), Utilities::LocalizedString(c.text));
        const std::string stage = std::string("RetryCanvas/TutorialPanel/Card/DemoArea/") + c.demo + "/";
        // The shown picture needs its parents active too, so the hierarchy is checked. For the
        // hidden one its own flag is checked, since an inactive parent would otherwise make the
        // test pass.
        EXPECT_TRUE(Object((stage + c.picture).c_str()).activeInHierarchy());
        EXPECT_FALSE(Object((stage + c.hidden).c_str()).activeSelf());
    }
}

TEST_F(RetryCanvasTest, EscPausesARunAsThePauseButtonDoesContinuesAndGoesHomeFromGameOver) {
    StartScene(GameModeDrive);
    auto press = [this](Key k) {
        // Press and release are fed separately, so the second press of the same key counts as a
        // new one.
        Feed([k] { Input::KeyDown(k); });
        Feed([k] { Input::KeyUp(k); });
    };
    press(Key::Escape);
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    EXPECT_EQ(Time::TimeScale(), 0);
    Seconds(0.6f);
    EXPECT_TRUE(Active("RetryCanvas/PausePanel"));
    EXPECT_EQ(CountOf(Events(), "game_pause_button_tap"), 1);  // the pause button's own event
    press(Key::Escape);                                        // the open pause panel closes: the run goes on
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_EQ(CountOf(Events(), "game_continue_button_tap"), 1);
    // Lets the ramp back to full speed end before the next pause.
    Seconds(1);
    press(Key::P);
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    press(Key::P);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    press(Key::Back);  // the phone's back button is the same key
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    // Esc, P and Back have each paused once, and each is logged like a tap on the pause button.
    EXPECT_EQ(CountOf(Events(), "game_pause_button_tap"), 3);
    TapOn("RetryCanvas/PausePanel/ContinueButton");
    Seconds(1);

    // Over the game-over panel the key goes home, as that panel's home button does (no event of its own).
    GameOverFor(2.5f);
    press(Key::Escape);
    // Leaving has to happen at normal speed, as a scene reached with a slowed clock would start
    // slowed.
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Object("LevelChanger").GetComponent<LevelChanger>()->lastSceneNameToSwitch, "MainScene");
    EXPECT_EQ(CountOf(Events(), "game_home_button_tap"), 0);
}

// Esc acts on the topmost layer only. Closing the shop and going home with one press would throw
// the player out of the game-over panel.
TEST_F(RetryCanvasTest, EscClosesTheShopOverTheGameOverPanelBeforeAnythingElse) {
    Utilities::UpdateIsShowedMessage(Constants::IsShowedHelpFactMessageKey);  // no help over the shop
    StartScene(GameModeDrive);
    GameOverFor(2.5f);
    TapOn("RetryCanvas/RetryPanel/DashboardPanel/ShopButton");
    // Waits out the whole fade to the shop before the key is pressed.
    Seconds(0.9f);
    ASSERT_TRUE(Object("ShopCanvas").activeSelf());
    Feed([] { Input::KeyDown(Key::Escape); });
    EXPECT_FALSE(Object("ShopCanvas").activeSelf());
    EXPECT_TRUE(Active("RetryCanvas/RetryPanel"));
    // The same press did not also go home.
    EXPECT_TRUE(Object("LevelChanger").GetComponent<LevelChanger>()->lastSceneNameToSwitch.empty());
}

// The number goes last in left-to-right languages and first in Arabic, where the line is built the
// other way round: with a score of 9 it starts with "9 ".
TEST_F(RetryCanvasTest, TheBestLineKeepsItsColonInEveryLanguageAndReadsItsWay) {
    for (const auto& [code, name] : Utilities::allLanguages) {
        Prefs::SetString(Constants::LastSelectedLanguageKey, code);
        const bool rtl = code == "AR";
        const std::string line = RetryCanvasController::ScoreLine(Utilities::LocalizedString(TextKeys::kBestScore), 9,
                                                                  rtl);
        // Either the plain colon or the multi-byte one used by some translations will do.
        EXPECT_TRUE(line.find(':') != std::string::npos || line.find("\xEF\xBC\x9A") != std::string::npos)
            << code << ": " << line;
        EXPECT_TRUE(rtl ? line.starts_with("9 ") : line.ends_with("9")) << code << ": " << line;
    }
    EXPECT_EQ(RetryCanvasController::ScoreLine("Best:", 12, false), "Best: 12");
}

// The panel sets its captions once, and again on the frame after the language changes.
TEST_F(RetryCanvasTest, TheCaptionsFollowALanguageChangedWhileThePanelStands) {
    StartScene(GameModeDrive);
    GameOverFor(2.5f);
    const char* replay = "RetryCanvas/RetryPanel/ReplayButton/Text";
    for (const char* code : {"FR", "EN"}) {
        Prefs::SetString(Constants::LastSelectedLanguageKey, code);
        // The panel notices the new language on a later frame, so a few frames have to pass before
        // its text is read.
        Seconds(0.1f);
        EXPECT_EQ(TextOf(replay), Utilities::LocalizedString(TextKeys::kReplayButton)) << code;
    }
    // Guards the loop above: if both languages had the same caption, those checks would pass even
    // with a panel that never updates.
    Prefs::SetString(Constants::LastSelectedLanguageKey, "FR");
    const std::string french = Utilities::LocalizedString(TextKeys::kReplayButton);
    Prefs::SetString(Constants::LastSelectedLanguageKey, "EN");
    EXPECT_NE(french, Utilities::LocalizedString(TextKeys::kReplayButton)) << "the two languages must differ";
}

// A pause must not lose the tutorial's place: the step is the same after continuing, the card
// comes back in full, and its OK button still leads to the next step.
TEST_F(RetryCanvasTest, PausingDuringTheTutorialPausesOverItAndContinueReturnsToIt) {
    StartScene(GameModeDrive, false);
    DriverStartsRun();
    Seconds(0.3f);
    Seconds(0.3f);  // the card has popped in
    ASSERT_FLOAT_EQ(AlphaOf("RetryCanvas/TutorialPanel"), 1);
    world->SetApplicationPaused(true);
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    Seconds(0.6f);
    // The pause panel lies over the tutorial, whose card steps aside so the two do not print over
    // each other; the continue button takes the tap.
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/TutorialPanel"), 0);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/PausePanel"), 1);
    TapOn("RetryCanvas/PausePanel/ContinueButton");
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateDriveIntroMessage);
    Seconds(0.6f);
    EXPECT_TRUE(Active("RetryCanvas/TutorialPanel"));
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/TutorialPanel"), 1);
    TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateDriveSwipeUpMessage);
}

// The step is a static value that outlives a scene, so one abandoned in the ferry would still be
// set when a drive starts. Loading the scene with the tutorial flag already stored must clear it.
TEST_F(RetryCanvasTest, AStepLeftOverFromAnotherSceneDoesNotHoldARunBack) {
    Utilities::currentTutorialState = TutorialStateFerrySwipeMessage;
    StartScene(GameModeDrive);
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    // A panel asked for without a step to show stays away.
    Ctl().ShowTutorialMessage(true);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas/TutorialPanel"), 0);
    // Also shows that the invisible tutorial panel does not catch taps meant for the HUD.
    TapOn("RetryCanvas/HUDPanel/PauseButton");
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
}

TEST_F(RetryCanvasTest, ShareAndLeaderboardButtons) {
    StartScene(GameModeDrive);
    GameOverFor(2.5f);
    TapOn("RetryCanvas/RetryPanel/DashboardPanel/ShareButton");
    // The desktop has no store link of its own and shares the iOS one.
    EXPECT_EQ(Input::ClipboardText(), std::string("#rovanta\n") + RetryCanvasController::kIosStoreLink);
    EXPECT_EQ(notice, Utilities::LocalizedString(TextKeys::kShareCopied));
    Input::SetPlatform(RuntimePlatform::Android);
    EXPECT_EQ(RetryCanvasController::ShareText(), std::string("#rovanta\n") + RetryCanvasController::kAndroidStoreLink);
    Input::SetPlatform(RuntimePlatform::IOS);
    EXPECT_EQ(RetryCanvasController::ShareText(), std::string("#rovanta\n") + RetryCanvasController::kIosStoreLink);
    // Goes back to the desktop before the leaderboard is tapped, so the rest of the test runs as
    // it began.
    Input::SetPlatform(RuntimePlatform::Desktop);

    TapOn("RetryCanvas/RetryPanel/DashboardPanel/LeaderboardButton");
    EXPECT_EQ(boardsOpened, 1);
    EXPECT_TRUE(HasSound("buttonTap4"));
    SocialBox::ResetForTests();
    SocialBox::SetOfflineForThisRun(true);
    TapOn("RetryCanvas/RetryPanel/DashboardPanel/LeaderboardButton");
    Seconds(0.3f);
    // Still 1 from the earlier tap: offline, the board is not opened and the error panel explains
    // why.
    EXPECT_EQ(boardsOpened, 1);
    EXPECT_TRUE(Active("RetryCanvas/ErrorMessagePanel"));
    EXPECT_EQ(TextOf("RetryCanvas/ErrorMessagePanel/Card/MessageText"),
              Utilities::LocalizedString(TextKeys::kLeaderboardFailed));
    const auto events = Events();
    EXPECT_EQ(CountOf(events, "game_share_button_tap"), 1);
    // The tap is logged whether or not the board could open.
    EXPECT_EQ(CountOf(events, "game_leaderboard_button_tap"), 2);
}

// The game-over canvas fades out rather than being closed, so the back button only has to bring it
// back, which it does without a fade.
TEST_F(RetryCanvasTest, TheShopFadesInOverTheGameOverPanelAndItsBackButtonReturnsToIt) {
    Utilities::UpdateIsShowedMessage(Constants::IsShowedHelpFactMessageKey);  // no help over the shop
    StartScene(GameModeDrive);
    GameOverFor(2.5f);
    TapOn("RetryCanvas/RetryPanel/DashboardPanel/ShopButton");
    EXPECT_TRUE(HasSound("buttonTap4"));
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas"), 0);
    EXPECT_FLOAT_EQ(AlphaOf("ShopCanvas"), 1);
    Seconds(0.5f);
    // The level changer's cover has to be clear again by 0.85 s, or it would stay drawn over the
    // shop.
    EXPECT_FLOAT_EQ(Object("LevelChanger").GetComponent<Image>()->color.a, 0);
    TapOn("ShopCanvas/BackButton");
    EXPECT_FLOAT_EQ(AlphaOf("RetryCanvas"), 1);
    EXPECT_FALSE(Object("ShopCanvas").activeSelf());
    EXPECT_TRUE(Active("RetryCanvas/RetryPanel"));
    EXPECT_EQ(CountOf(Events(), "game_shop_button_tap"), 1);
}

// Help restarts the tutorial although its flag is already 1, and walking through it again must not
// clear the flag. The HUD stays hidden until the driver starts the run.
TEST_F(RetryCanvasTest, TheHelpButtonRunsACompletedTutorialAgainAndItsFlagStaysSet) {
    StartScene(GameModeDrive);
    GameOverFor(2.5f);
    TapOn("RetryCanvas/RetryPanel/DashboardPanel/HelpButton");
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateDriveIntroMessage);
    EXPECT_FALSE(Active("RetryCanvas/HUDPanel"));
    DriverStartsRun();
    Seconds(0.3f);
    for (int i = 0; i < 4; ++i) {
        TapOn("RetryCanvas/TutorialPanel/Card/OkButton");
        Seconds(0.4f);
    }
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    EXPECT_EQ(Prefs::GetInt(Constants::IsShowedDriveTutorialKey), 1);
    // A tap on OK with no tutorial running does nothing.
    Ctl().OnTutorialOkButtonTap();
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    // The stray OK adds no event to the one logged by the walk itself.
    EXPECT_EQ(CountOf(Events(), "game_tutorial_button_tap"), 1);
}

}  // namespace
}  // namespace rovanta
