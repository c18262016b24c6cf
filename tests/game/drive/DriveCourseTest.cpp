// The drive course: how a new course starts, what is laid at which score, how pieces stand against
// each other, the speed-up rows, scoring at the trigger area and the new-best label.
#include <cmath>
#include <set>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/core/Tags.h"

#include "tests/game/drive/DriveSceneFixture.h"

namespace rovanta::test {
namespace {

using rv::GameObject;

float X(const GameObject& go) { return go.transform().position().x; }
float Width(const GameObject& go) { return DriveGameController::RenderedWidth(go); }

class DriveCourse : public DriveSceneTest {
protected:
    void SetUp() override {
        DriveSceneTest::SetUp();
        StartScene();
    }
    // The hopper out of the way, so pieces reach the trigger area without ending the run.
    void ParkHopper() { hopperGO().transform().SetPosition({1, 60, 0}); }
    GameObject& Last() { return *driver().obstacles.back(); }
    // A course of flat ground only: further groups are flat ground too while a tutorial step runs.
    void FlatGroundOnly() { Utilities::currentTutorialState = TutorialStateDriveSwipeUpMessage; }
    // Runs until every piece laid so far (and what was laid before) has reached the trigger area.
    void ScrollPast(const GameObject& piece) {
        const rv::Handle<GameObject> h(&const_cast<GameObject&>(piece));
        for (int i = 0; i < 60 * 60 && h; ++i) Frames(1);
        ASSERT_FALSE(h) << "the piece never reached the trigger area";
    }
};

TEST_F(DriveCourse, ANewCourseIsThirteenAbuttingTilesAndTheFirstObstacleComesAfterThreeLeave) {
    // On a 4:3 view three tiles leave before the road's end could show; on 16:9 the road's end
    // would come into view first, and the group is laid then, so the road never ends in sight.
    for (auto [w, h, threeLeaveFirst] : {std::tuple{960, 720, true}, std::tuple{1280, 720, false}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        rv::Screen::SetSize(w, h);
        StartScene();
        auto& d = driver();
        ASSERT_EQ(d.obstacles.size(), 13u);
        const float tw = Width(*d.obstacles[0]);
        // The first tile took the left edge of the view; the first frame has scrolled it once.
        const float x0 = X(*d.obstacles[0]);
        EXPECT_NEAR(x0, -3.5f * kFrame, 1e-4);
        for (size_t i = 0; i < 13; ++i) {
            EXPECT_EQ(d.obstacles[i]->tag(), "ground");
            EXPECT_NEAR(X(*d.obstacles[i]), x0 + tw * float(i), 1e-3);
            EXPECT_NEAR(d.obstacles[i]->transform().position().y, DriveGameController::GetGroundPosition().y, 1e-4);
        }
        // Nothing but ground until the first group is laid.
        rv::Handle<GameObject> third(d.obstacles[2].Get());
        const float viewEnd = Utilities::GetScreenSize().x;
        float endBefore = d.CourseEndX();
        for (int i = 0; i < 600 && d.generatedObstaclesCount == 0; ++i) {
            for (auto& h : d.obstacles) ASSERT_EQ(h->tag(), "ground");
            endBefore = d.CourseEndX();
            Frames(1);
        }
        ASSERT_EQ(d.generatedObstaclesCount, 1);
        const bool endInSight = endBefore - 3.5f * kFrame < viewEnd + 1e-4f;
        EXPECT_EQ(!third && !endInSight, threeLeaveFirst);
        EXPECT_EQ(endInSight, !threeLeaveFirst);
        EXPECT_GE(d.CourseEndX(), viewEnd);
        int obstaclesOnCourse = 0;
        for (auto& h : d.obstacles) obstaclesOnCourse += h->tag() != "ground";
        EXPECT_GE(obstaclesOnCourse, 1);
    }
}

TEST_F(DriveCourse, TheKindRangeWidensAtScoresTwoAndNine) {
    struct Row {
        int score, min, max;
    };
    for (Row r : {Row{0, 0, 2}, Row{1, 0, 2}, Row{2, 2, 10}, Row{8, 2, 10}, Row{9, 0, 11}, Row{40, 0, 11}}) {
        SetScore(r.score);
        EXPECT_EQ(driver().GenerateObstaclesMinRange(), r.min) << "score " << r.score;
        EXPECT_EQ(driver().GenerateObstaclesMaxRange(), r.max) << "score " << r.score;
    }
}

TEST_F(DriveCourse, EarlyGroupsArePoolsAndPotholesAndFromScoreTwoNeverPools) {
    FreezeCourse();
    std::set<std::string> tags;
    auto collect = [&] {
        for (auto& h : driver().obstacles) tags.insert(h->name());
    };
    for (int i = 0; i < 40; ++i) {
        driver().GenerateNextObstacle();
        collect();
    }
    for (const std::string& name : tags)
        EXPECT_TRUE(name == "ground" || name == "water" || name.rfind("potHole", 0) == 0) << name;
    EXPECT_TRUE(tags.count("water"));

    driver().StartNewGame();
    SetScore(2);
    tags.clear();
    for (int i = 0; i < 60; ++i) {
        driver().GenerateNextObstacle();
        collect();
    }
    EXPECT_FALSE(tags.count("water"));
    EXPECT_TRUE(tags.count("wallBig"));
}

TEST_F(DriveCourse, TheSpacingRowsChangeAfterScoresTwentyOneThirtyFourAndFortyEight) {
    using Shares = std::array<int, 4>;
    EXPECT_EQ(DriveGameController::SpacingShares(0), (Shares{15, 25, 35, 25}));
    EXPECT_EQ(DriveGameController::SpacingShares(21), (Shares{15, 25, 35, 25}));
    EXPECT_EQ(DriveGameController::SpacingShares(22), (Shares{20, 30, 30, 20}));
    EXPECT_EQ(DriveGameController::SpacingShares(34), (Shares{20, 30, 30, 20}));
    EXPECT_EQ(DriveGameController::SpacingShares(35), (Shares{25, 25, 25, 25}));
    EXPECT_EQ(DriveGameController::SpacingShares(48), (Shares{25, 25, 25, 25}));
    EXPECT_EQ(DriveGameController::SpacingShares(49), (Shares{25, 35, 25, 15}));
    // Each spacing gets 100 minus its share of the 300 entries.
    const auto list = DriveGameController::GenerateObstaclesList(15, 25, 35, 25);
    ASSERT_EQ(list.size(), 300u);
    EXPECT_EQ(std::count(list.begin(), list.end(), 3), 85);
    EXPECT_EQ(std::count(list.begin(), list.end(), 4), 75);
    EXPECT_EQ(std::count(list.begin(), list.end(), 6), 65);
    EXPECT_EQ(std::count(list.begin(), list.end(), 8), 75);
    SetScore(49);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(driver().GetRandomSpaceBetweenObstaclesDistance());
    EXPECT_EQ(seen, (std::set<int>{3, 4, 6, 8}));
}

TEST_F(DriveCourse, AGroupDrawsItsKindThenItsSpacingThenItsPieces) {
    FreezeCourse();
    auto& d = driver();
    const auto list = DriveGameController::GenerateObstaclesList(15, 25, 35, 25);
    std::set<int> kinds;
    for (uint64_t seed = 100; seed < 130; ++seed) {
        rv::random::Seed(seed);
        const int kind = rv::random::Range(0, 3);
        const int spacing = list[size_t(rv::random::Range(0, int(list.size())))];
        const int hole = kind == 2 ? rv::random::Range(0, 4) : -1;
        kinds.insert(kind);

        rv::random::Seed(seed);
        const size_t before = d.obstacles.size();
        d.GenerateNextObstacle();
        int water = 0, ground = 0;
        std::string holeName;
        for (size_t i = before; i < d.obstacles.size(); ++i) {
            const std::string& name = d.obstacles[i]->name();
            water += name == "water";
            ground += name == "ground";
            if (name.rfind("potHole", 0) == 0) holeName = name;
        }
        EXPECT_EQ(water, kind == 0 ? 2 : kind == 1 ? 6 : 0) << "seed " << seed;
        EXPECT_EQ(ground, spacing) << "seed " << seed;
        if (kind == 2) {
            EXPECT_EQ(holeName, "potHole" + std::to_string(hole + 1)) << "seed " << seed;
        }
    }
    EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(DriveCourse, SpeedUpRowsApplyOnlyOnExactScores) {
    auto& d = driver();
    EXPECT_FLOAT_EQ(DriveGameController::currentHopperSpeed, 3.5f);
    EXPECT_EQ(d.lastSpeedUpIndex, 1);
    SetScore(10);
    d.SpeedUpIfNeeded();
    EXPECT_FLOAT_EQ(DriveGameController::currentHopperSpeed, 4.0f);
    EXPECT_FLOAT_EQ(DriveGameController::currentJumpingSpeed, 0.5f);
    d.SpeedUpIfNeeded();  // the same score again changes nothing
    EXPECT_EQ(d.lastSpeedUpIndex, 2);
    // A threshold passed between two frames is never applied, and no later row either.
    SetScore(22);
    d.SpeedUpIfNeeded();
    EXPECT_FLOAT_EQ(DriveGameController::currentHopperSpeed, 4.0f);
    SetScore(33);
    d.SpeedUpIfNeeded();
    EXPECT_FLOAT_EQ(DriveGameController::currentHopperSpeed, 4.0f);
    EXPECT_EQ(d.lastSpeedUpIndex, 2);
}

TEST_F(DriveCourse, AReplayUsesThePreviousSpeedForItsFirstFrameThenRowZero) {
    DriveGameController::currentHopperSpeed = 6;
    DriveGameController::currentJumpingSpeed = 0.35f;
    Utilities::currentGameState = GameStateNewGame;
    Frames(1);  // the new run is laid
    const float x = X(*driver().obstacles[0]);
    Frames(1);  // its first in-game frame scrolls at the old speed, then row 0 applies
    EXPECT_NEAR(X(*driver().obstacles[0]), x - 6 * kFrame, 1e-4);
    EXPECT_FLOAT_EQ(DriveGameController::currentHopperSpeed, 3.5f);
    EXPECT_FLOAT_EQ(DriveGameController::currentJumpingSpeed, 0.55f);
}

TEST_F(DriveCourse, StonesStandBeforeTheirTileWhileWallsCarryTheRoadOn) {
    FreezeCourse();
    auto& d = driver();
    GameObject& tile = Last();
    d.GenerateStone();
    EXPECT_EQ(&Last(), &tile);
    EXPECT_EQ(d.obstacles[d.obstacles.size() - 2]->name(), "stone");
    EXPECT_NEAR(X(*d.obstacles[d.obstacles.size() - 2]), X(tile), 1e-5);
    d.GenerateGround();
    EXPECT_NEAR(X(Last()), X(tile) + Width(tile), 1e-4);

    GameObject& before = Last();
    d.GenerateWall();
    GameObject& wall = Last();
    EXPECT_EQ(wall.name(), "wall");
    EXPECT_NEAR(X(wall), X(before), 1e-5);
    d.GenerateGround();
    EXPECT_NEAR(X(Last()), X(wall) + Width(wall) / 2 + Width(Last()) / 2, 1e-4);

    // Six water tiles abut each other at the height of the piece before them.
    GameObject& road = Last();
    for (int i = 0; i < 6; ++i) d.GenerateWater();
    const size_t n = d.obstacles.size();
    float x = X(road) + Width(road) / 2;
    for (size_t i = n - 6; i < n; ++i) {
        EXPECT_EQ(d.obstacles[i]->tag(), "water");
        EXPECT_NEAR(X(*d.obstacles[i]), x + Width(*d.obstacles[i]) / 2, 1e-4);
        EXPECT_NEAR(d.obstacles[i]->transform().position().y, road.transform().position().y, 1e-5);
        x += Width(*d.obstacles[i]);
    }
}

TEST_F(DriveCourse, EveryObstacleRoutineDoesNothingOnAnEmptyCourse) {
    auto& d = driver();
    for (auto& h : d.obstacles) world->Destroy(*h);
    d.obstacles.clear();
    const size_t objects = world->ObjectCount();
    d.GenerateWater();
    d.GeneratePotHole();
    d.GenerateWall();
    d.GenerateRecycleBin();
    d.GenerateTree();
    d.GenerateConcrete();
    d.GenerateStone();
    d.GenerateStone2();
    d.GenerateWallBig();
    d.GenerateWallBig2();
    EXPECT_TRUE(d.obstacles.empty());
    EXPECT_EQ(world->ObjectCount(), objects);
}

TEST_F(DriveCourse, APoolScoresOnceAndTheCombinedGroupThreeTimes) {
    ParkHopper();
    FlatGroundOnly();
    auto& d = driver();
    for (int i = 0; i < 6; ++i) d.GenerateWater();
    d.GenerateGround();
    ScrollPast(Last());
    EXPECT_EQ(canvas().GetCurrentScore(), 1);

    // Water, ground, water: two points.
    d.GenerateWater();
    d.GenerateGround();
    d.GenerateWater();
    d.GenerateGround();
    ScrollPast(Last());
    EXPECT_EQ(canvas().GetCurrentScore(), 3);

    // Concrete, ground, pothole, ground, concrete: one point each.
    d.GenerateConcrete();
    d.GenerateGround();
    d.GeneratePotHole();
    d.GenerateGround();
    d.GenerateConcrete();
    d.GenerateGround();
    ScrollPast(Last());
    EXPECT_EQ(canvas().GetCurrentScore(), 6);
    EXPECT_EQ(d.lastDestroyedGameObjectTag, "ground");
}

TEST_F(DriveCourse, CoinsAndPerksLeavingTheCourseAreRemovedWithoutAPoint) {
    ParkHopper();
    FlatGroundOnly();
    auto& d = driver();
    GameObject* coin = d.coinGenerator->GenerateCoin({2, 8});
    GameObject* perk = d.perkGenerator->GeneratePerk(PerkTypeX2, {4, 8});
    ASSERT_EQ(Utilities::coins.Count(), 1);
    ASSERT_EQ(Utilities::perks.Count(), 1);
    rv::Handle<GameObject> c(coin), p(perk);
    Seconds(3);
    EXPECT_FALSE(c);
    EXPECT_FALSE(p);
    EXPECT_EQ(Utilities::coins.Count(), 0);
    EXPECT_EQ(Utilities::perks.Count(), 0);
    EXPECT_EQ(canvas().GetCurrentScore(), 0);
}

TEST_F(DriveCourse, TheNewBestLabelIsLaidAfterTheGroupOneBeyondTheBest) {
    FreezeCourse();
    auto& d = driver();
    GameObject& label = *d.newscoreGO;
    // No best score yet: never.
    for (int i = 0; i < 8; ++i) d.GenerateNextObstacle();
    EXPECT_FALSE(label.activeSelf());

    Utilities::UpdateBestLocalScore(5);
    Utilities::currentGameState = GameStateNewGame;
    Frames(1);
    FreezeCourse();
    for (int i = 0; i < 5; ++i) d.GenerateNextObstacle();
    EXPECT_FALSE(label.activeSelf());
    d.GenerateNextObstacle();
    ASSERT_TRUE(label.activeSelf());
    EXPECT_TRUE(d.alreadyDisplayedHighscoreLabel);
    EXPECT_NEAR(X(label), (d.firstFreeSpaceGroundPos.x + d.lastFreeSpaceGroundPos.x) / 2, 1e-4);
    EXPECT_NEAR(label.transform().position().y,
                (Utilities::hopperStartPos.y + BackgroundController::GetHorizonLinePosition().y) / 2, 1e-4);
    // It says "Best" on its ribbon, in the player's language, within the ribbon's width.
    Frames(1);
    FreezeCourse();
    const auto* word = label.children().at(0)->GetComponent<rv::SpriteRenderer>();
    ASSERT_TRUE(word && word->sprite);
    const float wordWidth = word->sprite->worldSize().x;
    EXPECT_GT(wordWidth, 0.3f);
    EXPECT_LT(wordWidth, label.GetComponent<rv::SpriteRenderer>()->sprite->worldSize().x);
    // Once per run.
    const float x = X(label);
    for (int i = 0; i < 6; ++i) d.GenerateNextObstacle();
    EXPECT_NEAR(X(label), x, 1e-4);
}

TEST_F(DriveCourse, TheLabelSlowsToHalfTheCourseSpeedOnceInView) {
    auto& d = driver();
    GameObject& label = *d.newscoreGO;
    const float half = d.highscoreLabelSR->GetBounds().w / 2;
    const float w = Utilities::GetScreenSize().x;
    label.transform().SetPosition({w + half + 1, 5, 0});
    Frames(1);
    EXPECT_NEAR(X(label), w + half + 1 - 3.5f * kFrame, 1e-4);
    label.transform().SetPosition({w + half - 0.01f, 5, 0});
    Frames(1);
    EXPECT_NEAR(X(label), w + half - 0.01f - 3.5f * kFrame / 2, 1e-4);
}

TEST_F(DriveCourse, DuringATutorialStepOnlyFlatGroundIsLaidAndNothingDrops) {
    FlatGroundOnly();
    auto& d = driver();
    const size_t before = d.obstacles.size();
    d.GenerateNextObstacle();
    EXPECT_EQ(d.obstacles.size(), before + 10);
    for (auto& h : d.obstacles) EXPECT_EQ(h->tag(), "ground");
    EXPECT_EQ(d.generatedObstaclesCount, 0);
    ParkHopper();
    Seconds(20);  // longer than both drop timers
    EXPECT_EQ(Utilities::coins.Count(), 0);
    EXPECT_EQ(Utilities::perks.Count(), 0);
}

TEST_F(DriveCourse, CoinsAndPerksDropOnTheirTimersBeyondTheRightEdge) {
    ParkHopper();
    FlatGroundOnly();
    Utilities::currentTutorialState = TutorialStateNone;
    // Only flat ground from now on: the course keeps laying tiles without obstacles.
    auto& d = driver();
    d.generateCoinsTimeLeft = 0.5f;
    d.generatePerkTimeLeft = 0.5f;
    Seconds(0.6f);
    ASSERT_GE(Utilities::coins.Count(), 5);
    ASSERT_EQ(Utilities::perks.Count(), 1);
    const float w = Utilities::GetScreenSize().x;
    EXPECT_GE(d.generateCoinsTimeLeft, 5.4f);
    EXPECT_LE(d.generateCoinsTimeLeft, 9.0f);
    Utilities::perks.ForEach([&](GameObject& p) {
        // 2 above the road, give or take the perk's bob.
        EXPECT_NEAR(p.transform().position().y, DriveGameController::GetGroundPosition().y + 2, 0.13f);
        EXPECT_GT(X(p), 2 * w - 1);
    });
}

}  // namespace
}  // namespace rovanta::test

namespace rovanta::test {
namespace {

class DriveRun : public DriveSceneTest {};

// The scene tags its objects with the game's named tags only, and its course has one of each kind.
TEST_F(DriveRun, EveryTagInTheSceneIsANamedOne) {
    StartScene();
    std::set<std::string> seen;
    std::vector<rv::GameObject*> open(world->Roots().begin(), world->Roots().end());
    while (!open.empty()) {
        rv::GameObject* go = open.back();
        open.pop_back();
        if (go->tag() != "Untagged") seen.insert(go->tag());
        open.insert(open.end(), go->children().begin(), go->children().end());
    }
    std::set<std::string> named(Tags::kAll.begin(), Tags::kAll.end());
    named.insert(rv::Camera::kMainTag);
    for (const std::string& tag : seen) EXPECT_TRUE(named.count(tag)) << tag;
    for (const char* tag : {Tags::kGround, Tags::kWater, Tags::kWall, Tags::kCoin, Tags::kPerk})
        EXPECT_TRUE(seen.count(tag)) << tag;
}

TEST_F(DriveRun, AGameOverStoresTheBestOnceHidesTheLabelAndCountsTheRun) {
    StartScene();
    SetScore(7);
    const float townStart = driver().downtownGO->transform().position().x;
    Frames(5);
    ASSERT_NE(driver().downtownGO->transform().position().x, townStart);  // it scrolls with the road
    driver().newscoreGO->SetActive(true);
    Utilities::currentGameState = GameStateGameOver;
    Frames(3);
    EXPECT_FALSE(driver().newscoreGO->activeSelf());
    EXPECT_EQ(Utilities::GetBestLocalScore(), 7);
    EXPECT_EQ(DriveGameController::runsEnded, 1);
    EXPECT_EQ(DriveGameController::bestScoreOfProcess, 7);
    // The course stands still while the run is over, and the skyline with it.
    const float x = driver().obstacles.front()->transform().position().x;
    const float townX = driver().downtownGO->transform().position().x;
    Frames(10);
    EXPECT_FLOAT_EQ(driver().obstacles.front()->transform().position().x, x);
    EXPECT_FLOAT_EQ(driver().downtownGO->transform().position().x, townX);
}

TEST_F(DriveRun, AResizeMidRunRefitsCameraBackdropAndCourse) {
    StartScene();
    Seconds(1);
    auto* sky = world->Find("Sky");
    ASSERT_NE(sky, nullptr);
    // Narrower (a portrait phone), then wider than the course was laid for (a 32:9 monitor).
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{3840, 1080}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        rv::Screen::SetSize(w, h);
        Frames(2);
        const rv::Vec2 view = Utilities::GetScreenSize();
        const rv::Camera* cam = rv::Camera::Main();
        // The view's left edge is at x = 0 again, and the hopper in sight at its place.
        EXPECT_FLOAT_EQ(cam->ScreenToWorldPoint({0, 0}).x, 0);
        const float hx = hopperGO().transform().position().x;
        EXPECT_FLOAT_EQ(hx, hopper().GetStartPosition().x);
        EXPECT_GT(hx, 0);
        EXPECT_LT(hx, view.x);
        // The backdrop spans the whole width, and the road runs past the right edge: no bare band.
        EXPECT_FLOAT_EQ(sky->transform().localScale().x, view.x);
        EXPECT_FLOAT_EQ(sky->transform().position().x, view.x / 2);
        EXPECT_GE(driver().CourseEndX(), view.x);
        const rv::GameObject& first = *driver().obstacles.front();
        EXPECT_LE(first.transform().position().x - DriveGameController::RenderedWidth(first) / 2, 0);
        EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    }
}

TEST_F(DriveRun, EachRunWearsTheChosenSkinOrARandomOwnedOne) {
    Utilities::UpdateLastSelectedSkin("lagoon_skin_key");
    StartScene();
    EXPECT_EQ(hopper().skinToLoad, "lagoon_skin_key");
    Frames(1);
    EXPECT_EQ(hopper().bodyGO->GetComponent<rv::SpriteRenderer>()->sprite->name(),
              "Drive Scene/Skins/lagoon_skin_key/body");
    // With several skins owned, a random one is drawn per run: never one the player lacks, never the
    // same twice running, and over some runs more than one.
    Utilities::PurchaseInShop("sunset_skin_key");
    Utilities::PurchaseInShop("lagoon_skin_key");
    Utilities::UpdateRandomSkinState(true);
    std::set<std::string> worn;
    std::string last;
    for (int run = 0; run < 8; ++run) {
        Utilities::currentGameState = GameStateNewGame;
        Frames(1);
        const std::string& skin = hopper().skinToLoad;
        EXPECT_TRUE(skin == "default_skin_key" || Utilities::IsPurchasedItemWithKey(skin)) << skin;
        EXPECT_NE(skin, last);
        // The drawings follow the skin of each run (they are looked up once per skin, not per frame).
        EXPECT_EQ(hopper().bodyGO->GetComponent<rv::SpriteRenderer>()->sprite->name(),
                  "Drive Scene/Skins/" + skin + "/body");
        last = skin;
        worn.insert(skin);
    }
    EXPECT_GE(worn.size(), 2u);
}

}  // namespace
}  // namespace rovanta::test
