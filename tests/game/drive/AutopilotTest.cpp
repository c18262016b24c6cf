// The built-in player on the real course through the input layer: it scores on the desktop keys
// and on phone swipes, and after a game over it asks for the next run.
#include "game/drive/DriveAutopilot.h"
#include "tests/game/drive/DriveSceneFixture.h"

namespace rovanta::test {
namespace {

class Autopilot : public DriveSceneTest {
protected:
    void Play(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            rv::Input::BeginFrame(kFrame);
            pilot.BeforeFrame(*world);
            world->Step(kFrame);
        }
    }
    DriveAutopilot pilot;
};

TEST_F(Autopilot, ClearsAMinuteOfCourseWithTheArrowKeys) {
    StartScene();
    Play(60);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_GE(canvas().GetCurrentScore(), 8);
    EXPECT_GT(pilot.pressesSent(), 8);
}

TEST_F(Autopilot, PlaysWithSwipesOnThePhone) {
    rv::Input::SetPlatform(rv::RuntimePlatform::Android);
    StartScene();
    Play(40);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_GE(canvas().GetCurrentScore(), 5);
}

TEST_F(Autopilot, PlaysItsFirstRunPastThirtyAndLaterSlipsSoRunsEnd) {
    StartScene();
    Play(6 * 60);
    EXPECT_GE(DriveGameController::runsEnded, 1);
    EXPECT_GE(DriveGameController::bestScoreOfProcess, 30);
    EXPECT_GE(pilot.slipsMade(), 1);
}

TEST_F(Autopilot, StartsTheNextRunAfterAGameOver) {
    StartScene();
    Play(1);
    Utilities::currentGameState = GameStateGameOver;
    Play(0.5f);
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
    for (int i = 0; i < 5 * 60 && Utilities::currentGameState != GameStateInGame; ++i) Play(kFrame);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_EQ(canvas().GetCurrentScore(), 0);
    EXPECT_EQ(DriveGameController::runsEnded, 1);
}

}  // namespace
}  // namespace rovanta::test
