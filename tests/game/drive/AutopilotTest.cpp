// The built-in player on the real course through the input layer: it scores on the desktop keys
// and on phone swipes, after a game over it asks for the next run, and a plan that takes long is
// spread over frames without costing it a run.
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

TEST_F(Autopilot, SpreadsALongPlanOverFramesAndStillPlaysWithoutFault) {
    // Three minutes of the course as it speeds up, playing without slips: with its share of flight a
    // frame, and with a quarter of it, some plans are spread over several frames, the presses whose
    // frames go by meanwhile are not chosen, and no run ends.
    for (long flights : {DriveAutopilot::kFlightsPerFrame, DriveAutopilot::kFlightsPerFrame / 4}) {
        StartScene();
        DriveAutopilot steady(false, flights);
        for (int i = 0; i < 3 * 60 * 60; ++i) {
            rv::Input::BeginFrame(kFrame);
            steady.BeforeFrame(*world);
            world->Step(kFrame);
        }
        EXPECT_EQ(Utilities::currentGameState, GameStateInGame) << flights << " a frame";
        EXPECT_EQ(DriveGameController::runsEnded, 0) << flights << " a frame";
        EXPECT_GE(canvas().GetCurrentScore(), 60) << flights << " a frame";
        EXPECT_GT(steady.framesPlanningLeftOver(), 0) << flights << " a frame";
        // A frame goes past its share by at most the flights of one press tried (two coasts to the
        // horizon and the presses tried from one branch).
        EXPECT_LE(steady.mostFlightsInAFrame(), flights + 2 * int(DriveAutopilot::kHorizon * 60) + 64);
    }
}

}  // namespace
}  // namespace rovanta::test
