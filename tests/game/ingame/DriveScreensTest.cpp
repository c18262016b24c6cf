// The in-game canvas on the real drive scene, through the input layer: a fresh installation's first
// run with its tutorial, a crash into the first obstacle, and the next run from the replay button.
#include <algorithm>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/TextKeys.h"
#include "game/core/platform/AnalyticsLog.h"
#include "game/ingame/RetryCanvasController.h"
#include "game/services/LeaderboardScreen.h"
#include "tests/game/drive/DriveSceneFixture.h"

namespace rovanta::test {
namespace {

class DriveScreens : public DriveSceneTest {
protected:
    void Tap(const char* path) {
        const rv::Vec2 p = world->Find(path)->GetComponent<rv::RectTransform>()->ScreenPosition();
        rv::Input::BeginFrame(kFrame);
        rv::Input::FingerDown(0, p);
        world->Step(kFrame);
        rv::Input::BeginFrame(kFrame);
        rv::Input::FingerUp(0, p);
        world->Step(kFrame);
    }
    float Alpha(const char* path) { return world->Find(path)->GetComponent<rv::CanvasGroup>()->alpha; }
    std::string Text(const char* path) { return world->Find(path)->GetComponent<rv::Label>()->text(); }
    int Count(const std::string& event) {
        std::ifstream in(AnalyticsLog::FilePath());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"name\":\"" + event + "\"") != std::string::npos;
        return n;
    }
};

TEST_F(DriveScreens, AFreshFirstRunWalksTheTutorialThenCrashesAndReplays) {
    Utilities::currentGameState = GameStateNewGame;
    world->LoadSceneNow(DriveScene::kName);
    Frames(2);
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateDriveIntroMessage);
    EXPECT_EQ(Alpha("RetryCanvas/HUDPanel"), 1);
    Seconds(1.8f);
    EXPECT_EQ(Alpha("RetryCanvas/TutorialPanel"), 0);
    Seconds(0.5f);
    EXPECT_EQ(Alpha("RetryCanvas/TutorialPanel"), 1);  // two seconds after the run began
    for (int step = 0; step < 4; ++step) {
        Tap("RetryCanvas/TutorialPanel/Card/OkButton");
        Seconds(0.7f);
    }
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    EXPECT_EQ(rv::Prefs::GetInt(Constants::IsShowedDriveTutorialKey), 1);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_EQ(Alpha("RetryCanvas/TutorialPanel"), 0);
    EXPECT_EQ(canvas().GetCurrentScore(), 0);

    // Nobody steers: the first obstacle ends the run.
    for (int i = 0; i < 60 * 60 && Utilities::currentGameState != GameStateGameOver; ++i) Frames(1);
    ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
    const std::string score = std::to_string(canvas().GetCurrentScore());
    Frames(2);
    EXPECT_EQ(Alpha("RetryCanvas/RetryPanel"), 1);
    EXPECT_GT(world->Find("RetryCanvas/FlashImage")->GetComponent<rv::Image>()->color.a, 0.8f);
    Seconds(2.2f);
    EXPECT_EQ(Alpha("RetryCanvas/RetryPanel/ReplayButton"), 1);
    EXPECT_EQ(Text("RetryCanvas/RetryPanel/DashboardPanel/LastScoreText"), score);
    EXPECT_EQ(Text("RetryCanvas/RetryPanel/DashboardPanel/HighscoreText"),
              Utilities::LocalizedString(TextKeys::kBestScore) + " " + std::to_string(Utilities::GetBestLocalScore()));

    Tap("RetryCanvas/RetryPanel/ReplayButton");
    Frames(2);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_EQ(Alpha("RetryCanvas/HUDPanel"), 1);
    EXPECT_EQ(canvas().GetCurrentScore(), 0);
    EXPECT_EQ(DriveGameController::runsEnded, 1);
    EXPECT_EQ(Count("game_tutorial_button_tap"), 1);
    EXPECT_EQ(Count("game_replay_button_tap"), 3);
}

TEST_F(DriveScreens, PauseHoldsTheCourseStillAndContinueRampsItBack) {
    StartScene();
    Seconds(1);
    Tap("RetryCanvas/HUDPanel/PauseButton");
    const float x = driver().obstacles.back()->transform().position().x;
    Seconds(1);
    EXPECT_FLOAT_EQ(driver().obstacles.back()->transform().position().x, x);
    EXPECT_EQ(Alpha("RetryCanvas/PausePanel/SoundButton"), 1);
    Tap("RetryCanvas/PausePanel/ContinueButton");
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_LT(rv::Time::TimeScale(), 1);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(rv::Time::TimeScale(), 1);
    EXPECT_LT(driver().obstacles.back()->transform().position().x, x);
}

// The game-over panel with a new best's ribbon, and the leaderboard card opened from it: the card
// lies over both and takes every tap until it is closed.
TEST_F(DriveScreens, TheLeaderboardCardCoversTheGameOverPanelAndItsRibbon) {
    StartScene();
    canvas().IncrementCurrentScore();  // a point above the fresh best of 0: the ribbon shows
    for (int i = 0; i < 60 * 60 && Utilities::currentGameState != GameStateGameOver; ++i) Frames(1);
    ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
    Seconds(3);
    ASSERT_EQ(Alpha("RetryCanvas/RetryPanel/NewBestPanel"), 1);

    Tap("RetryCanvas/RetryPanel/DashboardPanel/LeaderboardButton");
    Seconds(0.5f);
    ASSERT_NE(LeaderboardScreen::Current(), nullptr);
    auto screenPos = [&](const char* path) {
        return world->Find(path)->GetComponent<rv::RectTransform>()->ScreenPosition();
    };
    auto topmostRoot = [&](rv::Vec2 at) -> std::string {
        rv::GameObject* hit = rv::UiEventSystem::RaycastAt(at);
        while (hit && hit->parent()) hit = hit->parent();
        return hit ? hit->name() : "<nothing>";
    };
    // The ribbon, the replay button and the corner's home button all lie under the card's screen.
    for (const char* under : {"RetryCanvas/RetryPanel/NewBestPanel", "RetryCanvas/RetryPanel/ReplayButton",
                              "RetryCanvas/RetryPanel/BackButton"})
        EXPECT_EQ(topmostRoot(screenPos(under)), "LeaderboardCanvas") << under;
    EXPECT_GT(world->Find("LeaderboardCanvas")->GetComponent<rv::Canvas>()->sortingOrder,
              world->Find("RetryCanvas")->GetComponent<rv::Canvas>()->sortingOrder);
    // The ribbon is inside the card, which hides it.
    const rv::Rect card = world->Find("LeaderboardCanvas/Window/Card")->GetComponent<rv::RectTransform>()->ScreenRect();
    const rv::Rect ribbon =
        world->Find("RetryCanvas/RetryPanel/NewBestPanel")->GetComponent<rv::RectTransform>()->ScreenRect();
    EXPECT_TRUE(card.Contains({ribbon.x, ribbon.y}) && card.Contains({ribbon.x + ribbon.w, ribbon.y + ribbon.h}));
    // The card lists this run.
    EXPECT_EQ(Text("LeaderboardCanvas/Window/Card/DriveColumn/Row1/Score"), "1");

    // Taps where the home and share buttons show through do nothing.
    Tap("RetryCanvas/RetryPanel/BackButton");
    Tap("RetryCanvas/RetryPanel/DashboardPanel/ShareButton");
    EXPECT_EQ(Count("game_share_button_tap"), 0);
    EXPECT_EQ(topmostRoot(screenPos("RetryCanvas/RetryPanel/BackButton")), "LeaderboardCanvas");  // no fade home
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
    // Esc closes the card only; the game-over panel stays and plays again.
    Press(rv::Key::Escape);
    EXPECT_EQ(LeaderboardScreen::Current(), nullptr);
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
    EXPECT_EQ(Alpha("RetryCanvas/RetryPanel"), 1);
    Seconds(0.5f);
    EXPECT_EQ(world->Find("LeaderboardCanvas"), nullptr);
    EXPECT_EQ(topmostRoot(screenPos("RetryCanvas/RetryPanel/ReplayButton")), "RetryCanvas");
    Tap("RetryCanvas/RetryPanel/ReplayButton");
    Frames(2);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
}

// A first run on a portrait phone: the tutorial card hangs in the sky between the corner buttons and
// the hopper, so the hopper and the road ahead of it stay in sight while the card teaches them.
TEST_F(DriveScreens, OnAPortraitPhoneTheTutorialCardLeavesTheHopperAndTheRoadInSight) {
    for (rv::Vec2 screen : {rv::Vec2{540, 1170}, rv::Vec2{390, 844}, rv::Vec2{720, 1280}, rv::Vec2{900, 800}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        rv::Screen::SetSize(int(screen.x), int(screen.y));
        Utilities::currentGameState = GameStateNewGame;
        world->LoadSceneNow(DriveScene::kName);
        Seconds(2.5f);
        ASSERT_EQ(Utilities::currentTutorialState, TutorialStateDriveIntroMessage);
        ASSERT_EQ(Alpha("RetryCanvas/TutorialPanel"), 1);
        auto rectOf = [&](const char* path) {
            return world->Find(path)->GetComponent<rv::RectTransform>()->ScreenRect();
        };
        const rv::Rect card = rectOf("RetryCanvas/TutorialPanel/Card");
        EXPECT_TRUE(card.x >= 0 && card.y >= 0 && card.x + card.w <= screen.x && card.y + card.h <= screen.y);
        // Under the coin counter and the pause button.
        for (const char* corner : {"RetryCanvas/HUDPanel/PauseButton", "RetryCanvas/HUDPanel/CoinButton"})
            EXPECT_LT(card.y + card.h, rectOf(corner).y) << corner;
        // Above the hopper's highest part, in screen pixels (y up).
        rv::Camera* cam = rv::Camera::Main();
        ASSERT_NE(cam, nullptr);
        float top = -1e9f;
        for (auto* part :
             {&hopper().bodyGO, &hopper().peopleGO, &hopper().bagGO, &hopper().leftWheelGO, &hopper().rightWheelGO}) {
            const rv::Rect b = part->Get()->GetComponent<rv::SpriteRenderer>()->GetBounds();
            top = std::max(top, cam->WorldToScreenPoint({b.x, b.y + b.h, 0}).y);
        }
        EXPECT_GT(card.y, top);
        // Still large enough to read: at least half its size on a landscape screen.
        const float canvasScale = world->Find("RetryCanvas")->GetComponent<rv::Canvas>()->ScaleFactor();
        EXPECT_GE(card.w, 0.5f * 1180 * canvasScale - 1);
    }
    // Back in landscape the card stands in the middle again.
    rv::Screen::SetSize(1280, 720);
    Frames(2);
    EXPECT_EQ(world->Find("RetryCanvas/TutorialPanel/Card")->GetComponent<rv::RectTransform>()->anchoredPosition(),
              (rv::Vec2{0, 0}));
}

// On a portrait phone the tutorial card fits inside the screen and the game-over panel leaves the
// crashed hopper in sight; turned back to landscape the panel stands where it was built.
TEST_F(DriveScreens, OnAPortraitScreenTheCardsFitAndTheCrashedHopperStaysInSight) {
    rv::Screen::SetSize(720, 1280);
    StartScene();
    Frames(1);
    auto rectOf = [&](const char* path) { return world->Find(path)->GetComponent<rv::RectTransform>()->ScreenRect(); };
    auto inside = [](rv::Rect r, float margin) {
        return r.x >= margin && r.y >= margin && r.x + r.w <= 720 - margin && r.y + r.h <= 1280 - margin;
    };
    EXPECT_TRUE(inside(rectOf("RetryCanvas/TutorialPanel/Card"), 20));

    // The hopper's drawing on the screen, in pixels: its highest top standing on the road and after
    // the crash, and its lowest foot.
    rv::Camera* cam = rv::Camera::Main();
    ASSERT_NE(cam, nullptr);
    float top = -1e9f, bottom = 1e9f, left = 1e9f, right = -1e9f;
    auto measureHopper = [&] {
        for (auto* part :
             {&hopper().bodyGO, &hopper().peopleGO, &hopper().bagGO, &hopper().leftWheelGO, &hopper().rightWheelGO}) {
            const rv::Rect b = part->Get()->GetComponent<rv::SpriteRenderer>()->GetBounds();
            const rv::Vec2 lo = cam->WorldToScreenPoint({b.x, b.y, 0});
            const rv::Vec2 hi = cam->WorldToScreenPoint({b.x + b.w, b.y + b.h, 0});
            top = std::max(top, hi.y);
            bottom = std::min(bottom, lo.y);
            left = std::min(left, lo.x);
            right = std::max(right, hi.x);
        }
    };
    measureHopper();
    for (int i = 0; i < 60 * 60 && Utilities::currentGameState != GameStateGameOver; ++i) Frames(1);
    ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
    Seconds(3);
    measureHopper();
    ASSERT_GT(right, 0);  // on the screen
    const rv::Rect card = rectOf("RetryCanvas/RetryPanel/DashboardPanel/Card");
    const rv::Rect replay = rectOf("RetryCanvas/RetryPanel/ReplayButton");
    const rv::Rect ribbon = rectOf("RetryCanvas/RetryPanel/NewBestPanel");
    EXPECT_GT(card.y, top);                  // the card above the hopper
    EXPECT_LT(replay.y + replay.h, bottom);  // the replay button below it
    for (rv::Rect r : {card, replay, ribbon}) EXPECT_TRUE(inside(r, 0));
    // Clear of the home button in the corner.
    const rv::Rect home = rectOf("RetryCanvas/RetryPanel/BackButton");
    EXPECT_LT(card.y + card.h, home.y);
    // The leaderboard card, as tall as the screen, covers the raised panel and its ribbon.
    Tap("RetryCanvas/RetryPanel/DashboardPanel/LeaderboardButton");
    Seconds(0.5f);
    const rv::Rect board = rectOf("LeaderboardCanvas/Window/Card");
    EXPECT_TRUE(inside(board, 20));
    EXPECT_TRUE(board.Contains({ribbon.x, ribbon.y + ribbon.h}) && board.Contains({card.x, card.y}));
    Press(rv::Key::Escape);
    Seconds(0.5f);

    rv::Screen::SetSize(1280, 720);
    Frames(2);
    EXPECT_EQ(world->Find("RetryCanvas/RetryPanel")->transform().localScale().x, 1);
    EXPECT_EQ(
        world->Find("RetryCanvas/RetryPanel/DashboardPanel")->GetComponent<rv::RectTransform>()->anchoredPosition(),
        (rv::Vec2{0, 50}));
    EXPECT_EQ(world->Find("RetryCanvas/RetryPanel/ReplayButton")->GetComponent<rv::RectTransform>()->anchoredPosition(),
              (rv::Vec2{0, -360}));
    EXPECT_EQ(world->Find("RetryCanvas/TutorialPanel/Card")->transform().localScale().x, 1);
}

}  // namespace
}  // namespace rovanta::test
