// Every obstacle group can be got through at every speed of the speed-up table, with the shortest
// free ground after it: the built-in player drives each one twice in a row, through the input layer.
#include "game/drive/DriveAutopilot.h"
#include "tests/game/drive/DriveSceneFixture.h"

namespace rovanta::test {
namespace {

class Fairness : public DriveSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(Fairness, EveryGroupIsPassableWithTheShortestGapAfterIt) {
    const SpeedUpData& row = DriveGameController::kSpeedUpTable[size_t(GetParam())];
    // Points each group scores: the first water or wall after road.
    const int points[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3};
    for (int kind = 0; kind <= 11; ++kind) {
        StartScene();
        auto& d = driver();
        DriveGameController::currentHopperSpeed = row.hopperSpeed;
        DriveGameController::currentJumpingSpeed = row.jumpingSpeed;
        for (int twice = 0; twice < 2; ++twice) {
            d.LayGroup(kind);
            d.GenerateSpaceBetweenObstacles(3);
        }
        rv::Handle<rv::GameObject> last(d.obstacles.back().Get());
        DriveAutopilot pilot;
        for (int i = 0; i < 60 * 40 && last && Utilities::currentGameState == GameStateInGame; ++i) {
            rv::Input::BeginFrame(kFrame);
            pilot.BeforeFrame(*world);
            world->Step(kFrame);
        }
        EXPECT_EQ(Utilities::currentGameState, GameStateInGame) << "kind " << kind << " at " << row.hopperSpeed;
        EXPECT_GE(canvas().GetCurrentScore(), 2 * points[kind]) << "kind " << kind << " at " << row.hopperSpeed;
    }
}

INSTANTIATE_TEST_SUITE_P(SpeedRows, Fairness, ::testing::Range(0, 6));

}  // namespace
}  // namespace rovanta::test
