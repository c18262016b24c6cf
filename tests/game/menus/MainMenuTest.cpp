// The main menu played through the input layer on a phone-shaped screen: the hint and the welcome
// bonus of a fresh installation, the return from a game, the gift countdown and its refusal, the
// settings fold-out and the language cycle.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSystems.h"
#include "engine/render/Sprite.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/menus/MainSceneController.h"
#include "game/services/SocialBox.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

using namespace rv;

// One simulated frame. The waits below are whole numbers of these frames, so game time moves in
// steps of 1/60 second however fast the test itself runs.
constexpr float kFrame = 1.0f / 60.0f;
// The wall clock is pinned to this moment. Running frames moves game time but not this clock, so
// the gift countdown changes when a test sets the clock or resets the countdown.
constexpr int64_t kNoon = 1798372800;  // 2026-12-27 12:00:00 UTC

// Fixture for the menu tests. Its helpers drive the scene by object path, through touches and keys
// rather than handlers, so a panel lying over a control can block it here just as it would for a
// player.
class MainMenu : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The clock is fixed before a test can open the menu, since the gift button's caption is
        // worked out from the current time.
        Utilities::SetUtcNowForTests(kNoon);
        RegisterScenes(*world);
    }
    void TearDown() override {
        // Running tweens go before the scene does, so that none is left to animate an object that
        // the scene change takes away. The base class tears down last, because the world is still
        // needed here.
        tween::KillAll();
        world->LoadSceneNow("EmptyScene");
        GameSceneTest::TearDown();
    }

    // The menu's first frame; with `settle`, also its half second of fading in, during which the
    // overlay takes every touch.
    void OpenMenu(bool settle = true) {
        world->LoadSceneNow(Constants::MainScene);
        Frames(1);
        // 0.55 seconds is 33 frames, a little more than the fade. Tests about the first moments of
        // the menu pass false and must not tap a control straight away.
        if (settle) Seconds(0.55f);
    }
    // A launch of the app later on: the process starts afresh, the store is read from disk.
    void Relaunch() {
        tween::KillAll();
        world->LoadSceneNow("EmptyScene");
        // Flags held in memory, such as the one that skips the headphones hint, have to be set
        // again after this. What was written to the store, such as coins and shown messages,
        // stays.
        ResetProcessStateForTests();
        OpenMenu(false);
    }
    // Rounds to the nearest frame rather than down: 0.55 s gives 33 and 0.25 s gives 15, even if
    // the float division lands just under the whole number.
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }
    // Runs one frame with an event inside it. The event has to come after BeginFrame and before
    // Step, so that it belongs to the frame in which the world reacts to it.
    void Feed(const std::function<void()>& f) {
        Input::BeginFrame(kFrame);
        f();
        world->Step(kFrame);
    }
    GameObject& Obj(const std::string& path) {
        GameObject* go = world->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    // Finger down and finger up take a frame each, so a tap costs two frames of game time. The
    // touch goes to a screen position, not to the named object: whatever lies on top there
    // receives it. The position is read once, so a control that starts moving on the press is
    // still released at the same point.
    void Tap(const std::string& path) {
        const Vec2 p = Obj(path).GetComponent<RectTransform>()->ScreenPosition();
        Feed([&] { Input::FingerDown(0, p); });
        Feed([&] { Input::FingerUp(0, p); });
    }
    // Reads the object's own group and not those of its parents. A button can therefore report 1
    // while the canvas around it is faded out.
    float Alpha(const std::string& path) { return Obj(path).GetComponent<CanvasGroup>()->alpha; }
    // Both switches must be on: one lets the group's controls respond, the other makes the group
    // catch the touch at all.
    bool TakesTouches(const std::string& path) {
        auto* g = Obj(path).GetComponent<CanvasGroup>();
        return g->interactable && g->blocksRaycasts;
    }
    std::string Text(const std::string& path) { return Obj(path).GetComponent<Label>()->text(); }
    // Looked up afresh on each call, because loading a scene replaces the controller. If there is
    // none, the failure is recorded and a blank controller is handed back, so the test can go on
    // to its end.
    MainSceneController& Menu() {
        MainSceneController* m = world->FindComponent<MainSceneController>();
        if (!m) ADD_FAILURE() << "the menu has gone";
        static MainSceneController none;
        return m ? *m : none;
    }
    // Counts the lines of the analytics file that carry this event name. The closing quote is part
    // of the search, so a longer name with the same beginning does not count. A file that does not
    // exist yet gives 0. The count covers the whole file, not just the last step.
    int Events(const std::string& name) {
        std::ifstream in(paths::DataFile("analytics.jsonl"));
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find("\"name\":\"" + name + "\"") != std::string::npos) ++n;
        return n;
    }
    // Taps where the button stands whether or not the panel is showing, which lets a test prove
    // that a hidden panel pays nothing. The 18 frames afterwards cover the panel's fade and the
    // change of the coin text.
    void ConfirmWelcome() {
        Tap("MainCanvas/WelcomePanel/Card/WelcomeMessageButton");
        Seconds(0.3f);
    }
    // The button is a toggle, so this must be called with the settings folded; with them open it
    // would close them. 0.9 seconds lets the items, which appear one after another, finish.
    void OpenSettings() {
        Tap("MainCanvas/SettingsButton");
        Seconds(0.9f);
    }
    // The gift is due `seconds` from now.
    void GiftDueIn(int64_t seconds) {
        // Sets the clock back by one gift interval less `seconds`, starts the countdown there,
        // then returns to noon. With 2 the countdown begins at noon minus the interval plus 2 s
        // and so ends at 12:00:02. The menu reads the result, so the order of the three calls
        // matters.
        Utilities::SetUtcNowForTests(kNoon - Constants::kGiftIntervalHours * 3600 + seconds);
        Utilities::ResetGiftCountdown();
        Utilities::SetUtcNowForTests(kNoon);
    }
};

TEST_F(MainMenu, AFreshInstallationHearsTheMenuSeesTheHintThenTheWelcomeWhichPaysOnce) {
    // No settling here, because the hint has to be seen on the very first frame.
    OpenMenu(false);
    EXPECT_EQ(MusicBox::currentMusic, "mainMusic");
    EXPECT_EQ(Alpha("MainCanvas/UseHeadphonesPanel"), 1);
    EXPECT_TRUE(TakesTouches("MainCanvas/UseHeadphonesPanel"));
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 0);
    // 174 frames on top of the first one make about 2.92 seconds, just short of the three for
    // which the hint stands.
    Seconds(2.9f);
    EXPECT_EQ(Alpha("MainCanvas/UseHeadphonesPanel"), 1);
    Seconds(0.25f);  // the hint fades over half a second and lets touches through at once
    // About 3.17 seconds in, the half-second fade is roughly a third done. The wide limits prove
    // that it is under way without fixing its curve.
    EXPECT_GT(Alpha("MainCanvas/UseHeadphonesPanel"), 0.05f);
    EXPECT_LT(Alpha("MainCanvas/UseHeadphonesPanel"), 0.95f);
    EXPECT_FALSE(TakesTouches("MainCanvas/UseHeadphonesPanel"));
    // The welcome takes touches as soon as the hint lets go of them, so no tap slips through to
    // the menu between the two panels.
    EXPECT_TRUE(TakesTouches("MainCanvas/WelcomePanel"));
    Seconds(0.5f);
    EXPECT_EQ(Alpha("MainCanvas/UseHeadphonesPanel"), 0);
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 1);

    // Tapped directly rather than through ConfirmWelcome, so that the coin animation can be
    // checked before the wait that would let it move on.
    Tap("MainCanvas/WelcomePanel/Card/WelcomeMessageButton");
    EXPECT_EQ(Obj("MainCanvas/CoinButton").GetComponent<Animator>()->CurrentState(), "CoinButtonMoneyUp");
    Seconds(0.3f);
    EXPECT_EQ(Utilities::GetCoinsCount(), 250);
    EXPECT_EQ(Text("MainCanvas/CoinButton/CoinText"), "250");
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 0);
    EXPECT_FALSE(TakesTouches("MainCanvas/WelcomePanel"));

    // Opened again from the settings and confirmed: nothing more.
    OpenSettings();
    Tap("MainCanvas/WelcomeButton");
    Seconds(0.3f);
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 1);
    ConfirmWelcome();
    // A second payment would show as 500 here.
    EXPECT_EQ(Utilities::GetCoinsCount(), 250);

    // The next launch shows the hint but no welcome.
    Relaunch();
    // Four seconds outlast the hint's three and its half-second fade, so a welcome that was due
    // would be fully visible by now.
    Seconds(4);
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 0);
    EXPECT_EQ(Utilities::GetCoinsCount(), 250);
}

TEST_F(MainMenu, AWelcomeLeftUnconfirmedComesBackAndStillPaysAfterARelaunch) {
    OpenMenu(false);
    Seconds(4);
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 1);
    // Nothing was confirmed before this, so the store must not yet count the welcome as done.
    // Showing the panel is not enough to use up the bonus.
    Relaunch();
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 0);  // the hint comes first at a new launch
    Seconds(4);
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 1);
    ConfirmWelcome();
    EXPECT_EQ(Utilities::GetCoinsCount(), 250);
    Relaunch();
    Seconds(4);
    ConfirmWelcome();  // the panel is hidden: the tap lands on the menu beneath
    EXPECT_EQ(Utilities::GetCoinsCount(), 250);
}

TEST_F(MainMenu, ComingBackFromAGameShowsNoHintKeepsTheMusicAndShowsTheWelcomeAtOnce) {
    OpenMenu();
    Seconds(4);
    // The welcome panel covers the menu; a player who leaves it unconfirmed and starts a game
    // (the Drive button's own handler here) meets it again on the way back.
    Tap("MainCanvas/WelcomePanel/Dim");
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 1);
    // Called directly because the welcome panel covers the button and would take a tap.
    Menu().OnDriveGameButtonTap();
    Seconds(1);
    EXPECT_EQ(world->ActiveSceneName(), Constants::DriveScene);
    // Either state will do: the drive scene has loaded, and whether the run has already begun is
    // not the point here.
    EXPECT_TRUE(Utilities::currentGameState == GameStateNewGame || Utilities::currentGameState == GameStateInGame);
    EXPECT_EQ(MusicBox::currentMusic, "driveMusic");
    EXPECT_EQ(Events("main_drive_button_tap"), 1);

    world->LoadScene(Constants::MainScene);
    Frames(2);
    // Loading the menu after a game does not change the music by itself. The return through the
    // pause panel's Home button, tested next, does end with the menu's own music.
    EXPECT_EQ(MusicBox::currentMusic, "driveMusic");
    EXPECT_EQ(Alpha("MainCanvas/UseHeadphonesPanel"), 0);
    EXPECT_FALSE(TakesTouches("MainCanvas/UseHeadphonesPanel"));
    Seconds(0.6f);  // the scene's fade-in takes the touches for its half second
    EXPECT_EQ(Alpha("MainCanvas/WelcomePanel"), 1);
    ConfirmWelcome();
    EXPECT_EQ(Utilities::GetCoinsCount(), 250);
}

TEST_F(MainMenu, DriveStartsARunAndHomeFromThePausePanelComesBackToTheMenuMusic) {
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    // Without this the drive tutorial of a fresh installation would stand in the way, and the run
    // could not be expected to be in play 1.5 seconds after the tap.
    Utilities::UpdateIsShowedMessage(Constants::IsShowedDriveTutorialKey);
    OpenMenu();
    Seconds(4);  // the hint holds the menu for its three seconds
    Tap("MainCanvas/DriveButton");
    // The music changes with the tap itself, while the menu is still fading out.
    EXPECT_EQ(MusicBox::currentMusic, "driveMusic");
    Seconds(1.5f);
    // An assertion that stops the test, since the taps that follow name objects of the drive
    // scene.
    ASSERT_EQ(world->ActiveSceneName(), Constants::DriveScene);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);

    Tap("RetryCanvas/HUDPanel/PauseButton");
    Seconds(1);
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    Tap("RetryCanvas/PausePanel/HomeButton");
    Seconds(1.5f);
    ASSERT_EQ(world->ActiveSceneName(), Constants::MainScene);
    // The run was paused when it was left. A time scale other than 1 carried into the menu would
    // upset its fades, and unfolding the settings below shows that they run.
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(MusicBox::currentMusic, "mainMusic");
    EXPECT_EQ(Alpha("MainCanvas/UseHeadphonesPanel"), 0);
    OpenSettings();
    EXPECT_TRUE(Menu().isSettingsShowing);
}

TEST_F(MainMenu, FerryOpensItsSceneWithItsTutorialAndHomeFromThePausePanelComesBack) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    OpenMenu();
    Tap("MainCanvas/FerryButton");
    EXPECT_EQ(Events("main_ferry_button_tap"), 1);
    EXPECT_EQ(MusicBox::currentMusic, "ferryMusic");
    // The tap marks a new game at once. A second later, with the ferry scene loaded, the state has
    // moved on to being in play.
    EXPECT_EQ(Utilities::currentGameState, GameStateNewGame);
    Seconds(1);
    ASSERT_EQ(world->ActiveSceneName(), Constants::FerryScene);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_EQ(Utilities::currentGameMode, GameModeFerry);
    // A fresh installation: the three steps of the ferry's tutorial, then a normal run.
    Seconds(3);
    // Each OK leads to the next step, so a tutorial must still be active before each of the three
    // taps and must be over after the last.
    for (int step = 0; step < 3; ++step) {
        EXPECT_NE(Utilities::currentTutorialState, TutorialStateNone) << "step " << step;
        Tap("RetryCanvas/TutorialPanel/Card/OkButton");
        Seconds(1);
    }
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    Seconds(1);
    Tap("RetryCanvas/HUDPanel/PauseButton");
    Seconds(1);
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    Tap("RetryCanvas/PausePanel/HomeButton");
    Seconds(1.5f);
    ASSERT_EQ(world->ActiveSceneName(), Constants::MainScene);
    EXPECT_EQ(MusicBox::currentMusic, "mainMusic");
}

TEST_F(MainMenu, TheGiftCountdownTurnsReadyInTheSceneAndALockedTapIsRefusedWithAShake) {
    // Set before the menu opens, so its first captions already show a locked gift.
    GiftDueIn(2);
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    OpenMenu();
    Seconds(1);
    // More than a second of frames has run, yet two seconds remain: the countdown follows the
    // pinned clock and not game time.
    EXPECT_EQ(Text("MainCanvas/BottomRow/GiftButton/Text"), "00:00:02");
    EXPECT_FALSE(Menu().isGiftUnlocked);

    GameObject& gift = Obj("MainCanvas/BottomRow/GiftButton");
    // Remembered before the tap, to prove that the shake ends exactly where it began and leaves no
    // drift behind.
    const Vec3 home = gift.transform().localPosition();
    Tap("MainCanvas/BottomRow/GiftButton");
    EXPECT_EQ(Events("main_gift_locked_button_tap"), 1);
    Frames(3);
    EXPECT_NE(gift.transform().localPosition(), home);  // shaking
    Seconds(0.4f);
    EXPECT_EQ(gift.transform().localPosition(), home);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);

    Utilities::SetUtcNowForTests(kNoon + 1);
    Frames(1);
    EXPECT_EQ(Text("MainCanvas/BottomRow/GiftButton/Text"), "00:00:01");
    // Now and the due time are equal here. The gift counts as ready at that very second, so the
    // button goes from 00:00:01 straight to its title and never shows 00:00:00 in between.
    Utilities::SetUtcNowForTests(kNoon + 2);
    Frames(1);
    EXPECT_EQ(Text("MainCanvas/BottomRow/GiftButton/Text"), "Free gift!");
    EXPECT_TRUE(Menu().isGiftUnlocked);

    // The tap remembers the menu as the way back and fades to the wheel.
    Tap("MainCanvas/BottomRow/GiftButton");
    EXPECT_EQ(Events("main_gift_unlocked_button_tap"), 1);
    EXPECT_EQ(Utilities::GetPreviousSceneName(), Constants::MainScene);
    Seconds(1.5f);
    EXPECT_EQ(world->ActiveSceneName(), Constants::GiftScene);
}

TEST_F(MainMenu, TheShopOpensAndClosesAndAFailedLeaderboardSaysSoOverTheMenu) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    Utilities::UpdateIsShowedMessage(Constants::IsShowedHelpFactMessageKey);  // no help over the shop
    // Makes the leaderboard fail in a predictable way, whatever the network of the machine running
    // the test.
    SocialBox::SetOfflineForThisRun(true);
    OpenMenu();
    Seconds(1);
    Tap("MainCanvas/BottomRow/ShopButton");
    Seconds(1);
    // The menu's canvas is faded out and closed to touches while the shop is open; otherwise a tap
    // in the shop could also press a menu button beneath it.
    EXPECT_EQ(Alpha("MainCanvas"), 0);
    EXPECT_FALSE(TakesTouches("MainCanvas"));
    EXPECT_TRUE(Obj("ShopCanvas").activeSelf());
    EXPECT_EQ(Alpha("ShopCanvas"), 1);
    Tap("ShopCanvas/BackButton");
    Seconds(0.5f);
    EXPECT_EQ(Alpha("MainCanvas"), 1);
    EXPECT_TRUE(TakesTouches("MainCanvas"));

    Tap("MainCanvas/BottomRow/LeaderboardButton");
    Seconds(0.5f);
    EXPECT_EQ(Events("main_leaderboard_button_tap"), 1);
    EXPECT_EQ(Alpha("MainCanvas/ErrorMessagePanel"), 1);
    EXPECT_EQ(Text("MainCanvas/ErrorMessagePanel/Card/MessageText"),
              Utilities::LocalizedString(TextKeys::kLeaderboardFailed));
    Tap("MainCanvas/ErrorMessagePanel/Card/OkButton");
    Seconds(0.5f);
    EXPECT_EQ(Alpha("MainCanvas/ErrorMessagePanel"), 0);
    OpenSettings();
    EXPECT_TRUE(Menu().isSettingsShowing);
}

TEST_F(MainMenu, EscClosesTheTopMostPanelFirstAndOtherwiseStaysOnTheMenu) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    SocialBox::SetOfflineForThisRun(true);
    OpenMenu();
    Seconds(1);
    // One full press of Escape, key down and key up in frames of their own, followed by 36 frames
    // in which a closing panel can fade out.
    auto esc = [this] {
        Feed([] { rv::Input::KeyDown(rv::Key::Escape); });
        Feed([] { rv::Input::KeyUp(rv::Key::Escape); });
        Seconds(0.6f);
    };
    // A failed leaderboard's message closes, then the settings, each on its own press.
    Tap("MainCanvas/BottomRow/LeaderboardButton");
    Seconds(0.5f);
    ASSERT_EQ(Alpha("MainCanvas/ErrorMessagePanel"), 1);
    esc();
    EXPECT_EQ(Alpha("MainCanvas/ErrorMessagePanel"), 0);
    OpenSettings();
    ASSERT_TRUE(Menu().isSettingsShowing);
    esc();
    EXPECT_FALSE(Menu().isSettingsShowing);
    // Nothing is left to close, so this press must leave the player on the menu.
    esc();
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
}

TEST_F(MainMenu, TheSettingsCloseOnEveryOtherControlButStayOpenForLanguageAndSound) {
    struct Case {
        const char* path;
        bool staysOpen;
        bool leavesScene = false;
    };
    // Every case taps one control with the settings open. The last field is given for the two game
    // buttons alone; a locked gift, a failed leaderboard and the shop all stay in this scene.
    const Case cases[] = {
        {"MainCanvas/LanguageButton", true},
        {"MainCanvas/SoundButton", true},
        {"MainCanvas/WelcomeButton", false},
        {"MainCanvas/BottomRow/GiftButton", false},
        {"MainCanvas/BottomRow/LeaderboardButton", false},
        {"MainCanvas/BottomRow/ShopButton", false},
        {"MainCanvas/DriveButton", false, true},
        {"MainCanvas/FerryButton", false, true},
        {"MainCanvas/SettingsButton", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts from a new launch, so nothing opened by the one before is left. The
        // flags come after it because it resets process state, and OpenMenu then loads the menu
        // again with them in force.
        Relaunch();
        Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
        Utilities::isSkipUseHeadphonesPanel = true;
        GiftDueIn(60);  // a locked gift leaves the scene where it is
        OpenMenu();
        Seconds(1);
        OpenSettings();
        ASSERT_TRUE(Menu().isSettingsShowing);
        EXPECT_EQ(Obj("MainCanvas/SettingsButton").transform().localRotation(), 315);
        // The analytics file keeps growing from case to case, so the count is compared with its
        // value just before the tap and not with a fixed number.
        const int opened = Events("main_settings_button_tap");
        Tap(c.path);
        // The state and the touches change with the tap, before any fold animation has run. An
        // item that is still fading out can therefore no longer be pressed.
        EXPECT_EQ(Menu().isSettingsShowing, c.staysOpen);
        EXPECT_EQ(TakesTouches("MainCanvas/SoundButton"), c.staysOpen);
        EXPECT_EQ(Events("main_settings_button_tap"), opened);  // closing logs nothing
        // The menu is on its way out, so its objects may be gone after the wait below.
        if (c.leavesScene) continue;
        Seconds(0.6f);
        if (!c.staysOpen) {
            EXPECT_EQ(Alpha("MainCanvas/WelcomeButton"), 0);
            EXPECT_NEAR(Obj("MainCanvas/SettingsButton").transform().localRotation(), 45, 0.5f);
        }
    }
}

TEST_F(MainMenu, EveryControlLiesOnScreenAndClearOfTheOthersOnLandscapeAndPortraitPhones) {
    struct Shape {
        int w, h;
    };
    // Three landscape shapes, about 16:9, 20:9 and 4:3, and the same three turned upright.
    const Shape shapes[] = {{1280, 720}, {2400, 1080}, {2048, 1536}, {720, 1280}, {1080, 2400}, {1536, 2048}};
    const char* controls[] = {"MainCanvas/Title",
                              "MainCanvas/DriveButton",
                              "MainCanvas/FerryButton",
                              "MainCanvas/BottomRow/GiftButton",
                              "MainCanvas/BottomRow/LeaderboardButton",
                              "MainCanvas/BottomRow/ShopButton",
                              "MainCanvas/CoinButton",
                              "MainCanvas/SettingsButton",
                              "MainCanvas/LanguageButton",
                              "MainCanvas/SoundButton",
                              "MainCanvas/WelcomeButton"};
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        // The size is set before the relaunch, so the menu is laid out for it from its first
        // frame.
        Screen::SetSize(shape.w, shape.h);
        Relaunch();
        // The relaunch clears the flag that skips the hint, so the hint has to run out before the
        // settings button can be tapped.
        Seconds(4);
        OpenSettings();
        std::vector<Rect> rects;
        for (const char* c : controls) {
            const Rect r = Obj(c).GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, 0) << c;
            EXPECT_GE(r.y, 0) << c;
            EXPECT_LE(r.x + r.w, float(shape.w)) << c;
            EXPECT_LE(r.y + r.h, float(shape.h)) << c;
            // Comparing with the earlier controls alone covers each pair once, 55 pairs for the
            // eleven controls.
            for (size_t k = 0; k < rects.size(); ++k) {
                const Rect& o = rects[k];
                // Two rectangles are apart if one ends before the other starts on either axis.
                // Edges that just touch count as apart: one from 0 to 100 and one starting at 100
                // pass.
                const bool apart = r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
                EXPECT_TRUE(apart) << c << " overlaps " << controls[k];
            }
            rects.push_back(r);
        }
        // The mode buttons: side by side on a landscape screen, one above the other on a portrait one.
        const Rect drive = rects[1], ferry = rects[2];
        if (shape.w > shape.h)
            EXPECT_LT(drive.x + drive.w, ferry.x);
        else
            EXPECT_GT(drive.y, ferry.y + ferry.h);
    }
}

TEST_F(MainMenu, EveryCaptionFitsItsPlaceInEveryLanguage) {
    Utilities::isSkipUseHeadphonesPanel = true;
    for (const auto& [code, name] : Utilities::allLanguages) {
        for (const Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}}) {
            SCOPED_TRACE(code + " " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
            Screen::SetSize(int(screen.x), int(screen.y));
            // Stored before the menu opens, so it comes up in this language without tapping
            // through the cycle.
            Prefs::SetString(Constants::LastSelectedLanguageKey, code);
            OpenMenu();
            Seconds(0.5f);
            const float ppu = Obj("MainCanvas").GetComponent<Canvas>()->ScaleFactor();
            std::vector<Label*> labels;
            Obj("MainCanvas").GetComponentsInChildren(labels, true);
            int checked = 0;
            for (Label* l : labels) {
                // Labels of hidden panels are checked too; one without text draws nothing that
                // could overflow.
                if (l->text().empty()) continue;
                // Laid out again at the screen's real scale, so the measured size is the one that
                // would be drawn.
                l->Rebuild(ppu);
                const Vec2 box = l->rectTransform()->size();
                const Vec2 drawn = l->RenderedSize();
                // Ink may reach a pixel or two past the laid-out lines, and a rim round the letters
                // by its width.
                const float slack = 3 / ppu + l->outlineWidth;
                EXPECT_LE(drawn.x, box.x + slack) << l->gameObject().name() << ": " << l->text();
                EXPECT_LE(drawn.y, box.y + slack) << l->gameObject().name() << ": " << l->text();
                ++checked;
            }
            // Guards against passing without having measured anything, for example if the labels
            // were not found.
            EXPECT_GE(checked, 15);
        }
    }
}

TEST_F(MainMenu, TheLanguageNameStandsBesideItsButtonInEveryLanguage) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    OpenMenu();
    OpenSettings();
    const float ppu = Obj("MainCanvas").GetComponent<Canvas>()->ScaleFactor();
    const Rect button = Obj("MainCanvas/LanguageButton").GetComponent<RectTransform>()->ScreenRect();
    // One tap per language goes once round the whole cycle, whatever the starting language.
    for (size_t i = 0; i < Utilities::allLanguages.size(); ++i) {
        Tap("MainCanvas/LanguageButton");
        Seconds(0.4f);
        Label& name = *Obj("MainCanvas/LanguageNameText").GetComponent<Label>();
        SCOPED_TRACE(name.text());
        name.Rebuild(ppu);
        // The drawn name, in screen pixels: its right end close to the button's left edge, and it
        // stands level with the button.
        const Rect box = name.rectTransform()->ScreenRect();
        const Rect own = name.rectTransform()->rect();
        const Rect drawn = name.RenderedRect();
        // With nothing drawn, the right edge worked out below would have no meaning.
        ASSERT_GT(drawn.w, 0);
        // The drawn text and the label's own rectangle share local units, so their difference is
        // the distance from the label's left edge; the scale turns it into pixels. With own.x
        // -100, text from 20 to 90, a scale of 2 and box.x 300, the right end is 300 + 190 * 2 =
        // 680.
        const float right = box.x + (drawn.x + drawn.w - own.x) * ppu;
        EXPECT_LE(right, button.x + 2);
        // The gap to the button may be up to 40 canvas units, scaled so that it means the same on
        // any screen, while the overlap allowed above is 2 real pixels.
        EXPECT_GT(right, button.x - 40 * ppu);
        const float middle = box.y + (drawn.y + drawn.h * 0.5f - own.y) * ppu;
        EXPECT_NEAR(middle, button.y + button.h * 0.5f, button.h * 0.3f);
    }
}

TEST_F(MainMenu, SettingsClosedWhileTheyUnfoldStayFolded) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    OpenMenu();
    Tap("MainCanvas/SettingsButton");
    // With the two frames of the tap this is about a tenth of a second, early enough that later
    // items have not begun to appear.
    Frames(4);
    Tap("MainCanvas/SettingsButton");
    // Longer than a full unfolding takes, so any delayed fade-in that was not cancelled would have
    // shown itself by now.
    Seconds(1.5f);
    // The sound and welcome items were still waiting to fade in: they must not appear afterwards.
    for (const char* item : {"MainCanvas/LanguageButton", "MainCanvas/SoundButton", "MainCanvas/WelcomeButton"}) {
        EXPECT_EQ(Alpha(item), 0) << item;
        EXPECT_FALSE(TakesTouches(item)) << item;
    }
    EXPECT_NEAR(Obj("MainCanvas/SettingsButton").transform().localRotation(), 45, 0.5f);
}

TEST_F(MainMenu, TheSoundButtonMutesAndShowsIt) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    OpenMenu();
    OpenSettings();
    // Looks the sprite up on each call, because a tap swaps it. It is read straight after the tap,
    // so the icon must follow at once.
    auto sprite = [&] { return Obj("MainCanvas/SoundButton").GetComponent<Image>()->sprite->name(); };
    EXPECT_EQ(sprite(), "Main Scene/soundSettingsButton");
    Tap("MainCanvas/SoundButton");
    EXPECT_TRUE(MusicBox::isMuted());
    EXPECT_EQ(sprite(), "Main Scene/soundSettingsMuteButton");
    Tap("MainCanvas/SoundButton");
    EXPECT_FALSE(MusicBox::isMuted());
    EXPECT_EQ(sprite(), "Main Scene/soundSettingsButton");
    EXPECT_EQ(Events("main_sound_button_tap"), 2);
}

TEST_F(MainMenu, SevenLanguageTapsComeBackToEnglishAndEveryCaptionFollows) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    OpenMenu();
    OpenSettings();
    const std::pair<const char*, const char*> captions[] = {
        {"MainCanvas/DriveButton/Body/Text", TextKeys::kDriveTitle},
        {"MainCanvas/DriveButton/Body/BackText", TextKeys::kDriveTitle},
        {"MainCanvas/FerryButton/Body/Text", TextKeys::kFerryTitle},
        {"MainCanvas/BottomRow/ShopButton/Text", TextKeys::kShopTitle},
        {"MainCanvas/BottomRow/LeaderboardButton/Text", TextKeys::kLeaderboardTitle},
        {"MainCanvas/BottomRow/GiftButton/Text", TextKeys::kGiftButtonTitle},
        {"MainCanvas/WelcomePanel/Card/WelcomeDescriptionText", TextKeys::kWelcomeDescription},
        {"MainCanvas/WelcomePanel/Card/WelcomeMessageButton/WelcomeButtonText", TextKeys::kWelcomeButton},
        {"MainCanvas/UseHeadphonesPanel/Card/Text", TextKeys::kUseHeadphones},
        {"MainCanvas/ErrorMessagePanel/Card/OkButton/Text", TextKeys::kOkButton},
    };
    std::vector<std::string> codes, driveTitles;
    for (int i = 0; i < 7; ++i) {
        Tap("MainCanvas/LanguageButton");
        // The code on the button is read before the extra frame, so it has to change with the tap
        // itself; the other captions get one frame to follow.
        codes.push_back(Text("MainCanvas/LanguageButton/LanguageCodeText"));
        Frames(1);
        // Every caption shows the new language's own text on the next frame, in its direction.
        const LocalizationTable table = Utilities::GetLocalizationDictionary(codes.back());
        // Some of these belong to panels that are hidden now; their text must be right before they
        // are ever shown. No countdown was started in this test, so the gift button shows its
        // title and not digits.
        for (const auto& [path, key] : captions) {
            EXPECT_EQ(Text(path), table.at(key)) << codes.back() << " " << path;
            EXPECT_EQ(Obj(path).GetComponent<Label>()->rtl, codes.back() == "AR") << codes.back() << " " << path;
        }
        driveTitles.push_back(Text(captions[0].first));
    }
    // The cycle starts from English, the language of a fresh store, so the seventh tap comes back
    // to it.
    EXPECT_EQ(codes, (std::vector<std::string>{"FR", "HI", "RU", "UK", "ZH", "AR", "EN"}));
    EXPECT_EQ(driveTitles.back(), "Drive");
    // Leaves out the last entry, which is English again. A caption that failed to follow the
    // language would still read "Drive" here.
    for (size_t i = 0; i + 1 < driveTitles.size(); ++i) EXPECT_NE(driveTitles[i], "Drive") << codes[i];
    EXPECT_EQ(Text("MainCanvas/LanguageNameText"), "English");
    EXPECT_EQ(Events("main_language_button_tap"), 7);
}

// The menu sets its captions only when what they show changes; whatever changes them while it stands
// (the store, the clock, the gift's due time, the coins) shows on the next frame.
TEST_F(MainMenu, CaptionsCountdownAndCoinsFollowEveryChangeMadeWhileTheMenuStands) {
    GiftDueIn(2);
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    OpenMenu();
    Seconds(1);
    const std::string gift = "MainCanvas/BottomRow/GiftButton/Text", drive = "MainCanvas/DriveButton/Body/Text";
    EXPECT_EQ(Text(gift), "00:00:02");
    EXPECT_EQ(Text(drive), "Drive");

    // The language changed in the store, not by the menu's button.
    Prefs::SetString(Constants::LastSelectedLanguageKey, "AR");
    Frames(1);
    const LocalizationTable arabic = Utilities::GetLocalizationDictionary("AR");
    EXPECT_EQ(Text(drive), arabic.at(TextKeys::kDriveTitle));
    EXPECT_TRUE(Obj(drive).GetComponent<Label>()->rtl);
    EXPECT_EQ(Text(gift), "00:00:02");
    // The direction belongs to what a label shows, not to the language alone: the same label turns
    // right to left below, once it shows the Arabic title.
    EXPECT_FALSE(Obj(gift).GetComponent<Label>()->rtl);  // digits read left to right

    Utilities::SetUtcNowForTests(kNoon + 2);
    Frames(1);
    EXPECT_EQ(Text(gift), arabic.at(TextKeys::kGiftButtonTitle));
    EXPECT_TRUE(Obj(gift).GetComponent<Label>()->rtl);
    EXPECT_TRUE(Menu().isGiftUnlocked);

    // The gift taken elsewhere at this very second: the countdown starts again at once.
    Utilities::ResetGiftCountdown();
    Frames(1);
    // Compared with the game's own countdown text, so the test does not depend on the length of
    // the gift interval.
    EXPECT_EQ(Text(gift), Utilities::GetGiftCountdownString());
    EXPECT_NE(Text(gift), arabic.at(TextKeys::kGiftButtonTitle));
    EXPECT_FALSE(Menu().isGiftUnlocked);

    Prefs::SetString(Constants::LastSelectedLanguageKey, "EN");
    // Language and coins change between the same two frames, and a single frame must bring both up
    // to date.
    Utilities::UpdateCoinsCount(Utilities::CoinsCountPlus(1234));
    Frames(1);
    EXPECT_EQ(Text(drive), "Drive");
    EXPECT_FALSE(Obj(drive).GetComponent<Label>()->rtl);
    EXPECT_EQ(Text("MainCanvas/CoinButton/CoinText"), Utilities::GetCoinsCountString());
}

TEST_F(MainMenu, EachLanguageTapRestartsTheNameFromTransparent) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    OpenMenu();
    OpenSettings();
    // The name fades through its text colour and not through a canvas group, so Alpha() cannot be
    // used for it.
    auto alpha = [&] { return Obj("MainCanvas/LanguageNameText").GetComponent<Label>()->color.a; };
    EXPECT_EQ(alpha(), 0);
    Tap("MainCanvas/LanguageButton");
    Seconds(0.6f);
    EXPECT_EQ(alpha(), 1);
    Tap("MainCanvas/LanguageButton");  // restarted while shown
    // The second tap must start again from transparent. Carrying on from full visibility would
    // leave the alpha at 1 here.
    EXPECT_LT(alpha(), 0.2f);
    Seconds(0.3f);
    EXPECT_GT(alpha(), 0.95f);
    // 1.2 seconds after the second tap. Had the first tap's timing stayed in force, the name would
    // already be fading.
    Seconds(0.9f);
    EXPECT_GT(alpha(), 0.95f);  // still within its second of standing
    Seconds(1.0f);
    // About 2.2 seconds after the tap the fade is near its middle, and at 3.4 seconds it must be
    // over.
    EXPECT_GT(alpha(), 0.2f);
    EXPECT_LT(alpha(), 0.9f);  // fading over two seconds
    Seconds(1.2f);
    EXPECT_EQ(alpha(), 0);
    // Two taps from English, by way of French, and the name is written in its own language.
    EXPECT_EQ(Text("MainCanvas/LanguageNameText"), "हिन्दी");
}

}  // namespace
}  // namespace rovanta
