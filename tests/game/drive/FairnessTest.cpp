// Every obstacle group can be got through at every speed of the speed-up table, whatever groups come
// before it, with the shortest free ground between them: the built-in player, playing without
// slips, drives each pair of groups in a row (with the keys and with phone swipes) and long random
// courses, through the input layer.
#include <random>
#include <string>
#include <vector>

#include "game/drive/DriveAutopilot.h"
#include "tests/game/drive/DriveSceneFixture.h"

namespace rovanta::test {
namespace {

constexpr int kKinds = 12;
constexpr int kShortestGap = 3;
// Points each group scores: the first water or wall after road.
constexpr int kPoints[kKinds] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3};

class Fairness : public DriveSceneTest, public ::testing::WithParamInterface<int> {
protected:
    // Lays `kinds` after the new course, each followed by the shortest free ground, then enough road
    // that nothing else is laid while they pass; the built-in player drives through them at the
    // speeds of `row`. Returns what went wrong, or the empty text.
    std::string DriveThrough(const SpeedUpData& row, const std::vector<int>& kinds) {
        StartScene();
        auto& d = driver();
        // A new course of flat ground only: the first frame may have laid a group at its end already.
        for (auto& h : d.obstacles)
            if (h) world->Destroy(*h);
        d.obstacles.clear();
        d.GenerateGround();
        d.GenerateSpaceBetweenObstacles(DriveGameController::kStartObstaclesCount);
        DriveGameController::currentHopperSpeed = row.hopperSpeed;
        DriveGameController::currentJumpingSpeed = row.jumpingSpeed;
        d.lastSpeedUpIndex = int(DriveGameController::kSpeedUpTable.size());  // the row holds throughout
        int points = 0;
        for (int kind : kinds) {
            d.LayGroup(kind);
            d.GenerateSpaceBetweenObstacles(kShortestGap);
            points += kPoints[kind];
        }
        rv::Handle<rv::GameObject> last(d.obstacles.back().Get());
        d.GenerateSpaceBetweenObstacles(2 * int(d.obstacles.size()));
        DriveAutopilot pilot(false);
        for (int i = 0; i < 60 * 60 * 3 && last && Utilities::currentGameState == GameStateInGame; ++i) {
            rv::Input::BeginFrame(kFrame);
            pilot.BeforeFrame(*world);
            world->Step(kFrame);
        }
        std::string course;
        for (int kind : kinds) course += " " + std::to_string(kind);
        if (Utilities::currentGameState != GameStateInGame)
            return "crashed on" + course + " at score " + std::to_string(canvas().GetCurrentScore());
        if (canvas().GetCurrentScore() < points) return "scored too little on" + course;
        return {};
    }
};

TEST_P(Fairness, EveryGroupAfterEveryGroupWithTheShortestGap) {
    const SpeedUpData& row = DriveGameController::kSpeedUpTable[size_t(GetParam())];
    for (int first = 0; first < kKinds; ++first)
        for (int second = 0; second < kKinds; ++second) {
            const std::string fault = DriveThrough(row, {first, second});
            EXPECT_EQ(fault, "") << "at speed " << row.hopperSpeed;
        }
}

TEST_P(Fairness, EveryGroupAfterEveryGroupWithSwipesOnThePhone) {
    // A swipe reaches the hopper two frames after the finger goes down, and takes three.
    rv::Input::SetPlatform(rv::RuntimePlatform::Android);
    const SpeedUpData& row = DriveGameController::kSpeedUpTable[size_t(GetParam())];
    for (int first = 0; first < kKinds; ++first)
        for (int second = 0; second < kKinds; ++second)
            EXPECT_EQ(DriveThrough(row, {first, second}), "") << "at speed " << row.hopperSpeed;
}

TEST_P(Fairness, LongCoursesOfRandomGroupsWithTheShortestGaps) {
    // Runs of three and more groups in a row: a landing that the next group allows may still leave
    // no way past the one after it.
    const SpeedUpData& row = DriveGameController::kSpeedUpTable[size_t(GetParam())];
    for (uint32_t course : {7u, 107u}) {
        std::mt19937 draw(course + uint32_t(GetParam()));
        std::vector<int> kinds(40);
        for (int& k : kinds) k = std::uniform_int_distribution<int>(0, kKinds - 1)(draw);
        EXPECT_EQ(DriveThrough(row, kinds), "") << "at speed " << row.hopperSpeed;
    }
}

INSTANTIATE_TEST_SUITE_P(SpeedRows, Fairness, ::testing::Range(0, 6));

}  // namespace
}  // namespace rovanta::test
