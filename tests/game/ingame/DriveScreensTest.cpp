// The in-game canvas on the real drive scene, through the input layer: a fresh installation's first
// run with its tutorial, a crash into the first obstacle, and the next run from the replay button.
#include <fstream>

#include "engine/core/Time.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TextKeys.h"
#include "game/core/platform/AnalyticsLog.h"
#include "game/ingame/RetryCanvasController.h"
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

}  // namespace
}  // namespace rovanta::test
