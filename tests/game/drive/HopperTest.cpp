// The hopper on a course that stands still: jumps, the jump buffer, double jumps, dives, what its
// contacts do, perks and coins, all through the input layer and real contacts.
#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/core/Tags.h"
#include "tests/game/drive/DriveSceneFixture.h"

namespace rovanta::test {
namespace {

using rv::Key;

class Hopper : public DriveSceneTest {
protected:
    void SetUp() override {
        DriveSceneTest::SetUp();
        StartScene();
        FreezeCourse();
        Frames(2);
    }
    float Elapsed() { return hopper().currentJumpingSequence.Elapsed(); }
    // Runs frames until the jump in progress has `secondsLeft` to go.
    void UntilJumpLeft(float secondsLeft) {
        const float total = hopper().currentJumpingSequence.Duration();
        for (int i = 0; i < 300 && Elapsed() < total - secondsLeft; ++i) Frames(1);
    }
    void UntilLanded() {
        for (int i = 0; i < 300 && hopper().jumpingType != JumpingTypeNone; ++i) Frames(1);
    }
    float BodyHeight() { return hopper().GetHopperSize().y; }
    std::string_view Aura() { return hopper().perkEffectGO->GetComponent<rv::Animator>()->CurrentState(); }
    rv::Vec2 HopperXY() {
        const rv::Vec3 p = hopperGO().transform().position();
        return {p.x, p.y};
    }
};

TEST_F(Hopper, AJumpRisesThreeAndAHalfBodyHeightsAndLandsAfterItsTwoHalves) {
    const float road = RoadY();
    EXPECT_NEAR(HopperXY().x, hopper().GetHopperSize().x * 2 / 3, 1e-5);
    Press(Key::Up);
    EXPECT_EQ(hopper().jumpingType, JumpingTypeJump);
    EXPECT_TRUE(hopper().jumpingUp);
    float top = 0;
    int frames = 2;
    while (hopper().jumpingType != JumpingTypeNone && frames < 200) {
        Frames(1);
        ++frames;
        top = std::max(top, HopperY());
    }
    EXPECT_NEAR(top, road + 3.5f * BodyHeight(), 0.01f);
    EXPECT_NEAR(frames * kFrame, 2 * 0.55f, 2 * kFrame);
    EXPECT_FLOAT_EQ(HopperY(), road);
    EXPECT_NEAR(hopperGO().transform().rotation(), 0, 1e-4);
}

TEST_F(Hopper, AnUpWithinTheFirstFifthOfASecondReArmsTheBufferInsteadOfDoubleJumping) {
    Press(Key::Up);
    Frames(2);
    Press(Key::Up);
    EXPECT_EQ(hopper().jumpingType, JumpingTypeJump);
    EXPECT_NEAR(hopper().currentJumpPredicted, 0.2f - kFrame, 1e-4);
}

TEST_F(Hopper, ADoubleJumpRisesFromWhereItStartsAndNeedsTheBodyAwayFromTheRoad) {
    const float road = RoadY();
    Press(Key::Up);
    UntilJumpLeft(0.5f);  // just past the top
    const float from = HopperY();
    Press(Key::Up);
    ASSERT_EQ(hopper().jumpingType, JumpingTypeDoubleJump);
    EXPECT_NEAR(hopper().jumpDestination.y, from + 2.3f * BodyHeight(), 0.05f);
    EXPECT_NEAR(hopperGO().transform().rotation(), 12, 1e-3);
    UntilLanded();
    EXPECT_FLOAT_EQ(HopperY(), road);

    // Close to the road at the end of a fall the swipe is held, and the landing jumps again.
    Press(Key::Up);
    UntilJumpLeft(0.06f);
    ASSERT_LT(HopperY() - road, 0.3f);
    Press(Key::Up);
    EXPECT_NE(hopper().jumpingType, JumpingTypeDoubleJump);
    Frames(3);
    EXPECT_EQ(hopper().jumpingType, JumpingTypeJump);
    EXPECT_GT(HopperY(), road);
}

TEST_F(Hopper, AnUpLateInADoubleJumpsFallJumpsAgainOnLandingButNotAnEarlierOne) {
    for (float before : {0.1f, 0.3f}) {
        Press(Key::Up);
        Frames(18);
        Press(Key::Up);
        ASSERT_EQ(hopper().jumpingType, JumpingTypeDoubleJump);
        UntilJumpLeft(before);
        Press(Key::Up);
        UntilLanded();
        Frames(2);
        if (before < 0.2f) {
            EXPECT_EQ(hopper().jumpingType, JumpingTypeJump) << before << " s before landing";
        } else {
            EXPECT_EQ(hopper().jumpingType, JumpingTypeNone) << before << " s before landing";
            EXPECT_FLOAT_EQ(HopperY(), RoadY());
        }
        UntilLanded();
        Frames(20);
    }
}

TEST_F(Hopper, ADiveInTheAirDropsToTheRoadInAThirdOfASecondAndLastsOneSecondMore) {
    Press(Key::Up);
    Frames(15);
    Press(Key::Down);
    EXPECT_TRUE(hopper().isDiving);
    EXPECT_TRUE(hopper().isDivingJumpDown);
    Seconds(0.3f - 2 * kFrame);
    EXPECT_FLOAT_EQ(HopperY(), RoadY());
    EXPECT_FALSE(hopper().isDivingJumpDown);
    EXPECT_EQ(hopper().jumpingType, JumpingTypeNone);
    Seconds(0.9f);
    EXPECT_TRUE(hopper().isDiving);
    Seconds(0.15f);
    EXPECT_FALSE(hopper().isDiving);
    // The dive body was drawn while diving; the normal body is back.
    EXPECT_EQ(hopper().bodyGO->GetComponent<rv::SpriteRenderer>()->sprite->name(),
              "Drive Scene/Skins/default_skin_key/body");
}

TEST_F(Hopper, ADiveCutIntoARiseLeavesWaterDangerousOnceTheDiveIsOver) {
    Press(Key::Up);
    Frames(3);
    ASSERT_TRUE(hopper().jumpingUp);
    Press(Key::Down);
    EXPECT_FALSE(hopper().jumpingUp);
    Seconds(1.5f);
    ASSERT_FALSE(hopper().isDiving);
    Place(driver().waterGO, {HopperXY().x + 0.3f, DriveGameController::GetGroundPosition().y});
    Frames(3);
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
}

TEST_F(Hopper, ADiveOnTheRoadLetsItDriveThroughWater) {
    Press(Key::Down);
    ASSERT_TRUE(hopper().isDiving);
    Place(driver().waterGO, {HopperXY().x + 0.3f, DriveGameController::GetGroundPosition().y});
    Frames(3);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_TRUE(hopper().isWaterBreeze);
    EXPECT_NEAR(hopper().divingTimeleft, 1 - 3 * kFrame, 0.02f);
}

TEST_F(Hopper, WaterMetWhileRisingIsSafeButLandingInItEndsTheRun) {
    const float ground = DriveGameController::GetGroundPosition().y;
    Press(Key::Up);
    // A raised pool reaches the hopper while it is still rising.
    rv::GameObject& raised = Place(driver().waterGO, {HopperXY().x, ground + 0.4f});
    Frames(2);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    world->Destroy(raised);
    UntilJumpLeft(0.4f);
    Place(driver().waterGO, {HopperXY().x, ground});
    UntilLanded();
    Frames(1);
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
    EXPECT_TRUE(hopper().smokeGO->activeSelf());
    EXPECT_FALSE(hopper().isDiving);
}

TEST_F(Hopper, AWallEndsTheRunAndUnderDefenceNeitherWallNorWaterDoes) {
    Utilities::currentHopperState = HopperStateDefence;
    Utilities::lastPerkTimeDurationRemain = 12;
    rv::GameObject& wall = Place(driver().wallGO, {HopperXY().x, DriveGameController::GetGroundPosition().y});
    rv::GameObject& water = Place(driver().waterGO, {HopperXY().x + 1, DriveGameController::GetGroundPosition().y});
    Frames(3);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    world->Destroy(wall);
    world->Destroy(water);
    Frames(1);
    Utilities::currentHopperState = HopperStateNone;
    Place(driver().wallGO, {HopperXY().x, DriveGameController::GetGroundPosition().y});
    Frames(2);
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
}

TEST_F(Hopper, ACrashInWaterSinksWithASplashAndOneOnAWallBumpsBack) {
    const float ground = DriveGameController::GetGroundPosition().y;
    auto* body = hopper().bodyGO->GetComponent<rv::SpriteRenderer>();
    auto* vehicle = hopper().hopperAnimator.Get();
    const rv::Vec3 at = hopperGO().transform().position();
    Place(driver().waterGO, {HopperXY().x, ground});
    Frames(2);
    ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
    // The vehicle goes under the water tiles' drawing and down, with a splash; the hopper stays put.
    EXPECT_EQ(body->sortingLayer, rv::SortingLayer::Midground);
    EXPECT_EQ(vehicle->CurrentState(), "HopperSink");
    EXPECT_GT(hopper().splashPS->particleCount(), 0);
    Seconds(1);
    EXPECT_LT(vehicle->gameObject().transform().position().y, at.y - 0.5f);
    EXPECT_EQ(hopperGO().transform().position().y, at.y);

    // The next run shows it whole again; a wall then bumps it back.
    Utilities::currentGameState = GameStateNewGame;
    Frames(2);
    FreezeCourse();
    EXPECT_EQ(body->sortingLayer, rv::SortingLayer::Default);
    EXPECT_EQ(vehicle->CurrentState(), "HopperIdle");
    Place(driver().wallGO, {HopperXY().x, ground});
    Frames(2);
    ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
    EXPECT_EQ(vehicle->CurrentState(), "HopperCrashWall");
    EXPECT_EQ(body->sortingLayer, rv::SortingLayer::Default);
}

TEST_F(Hopper, AFallAtAPoolsEdgeSinksOverTheWaterAndAPotholeOnlyTakesTheWheels) {
    const float ground = DriveGameController::GetGroundPosition().y;
    rv::GameObject& vehicle = hopper().hopperAnimator->gameObject();
    std::vector<rv::SpriteRenderer*> parts;
    vehicle.GetComponentsInChildren(parts);
    ASSERT_GE(parts.size(), 6u);
    auto extent = [&] {
        rv::Vec2 e{1e9f, -1e9f};
        for (auto* sr : parts) {
            const rv::Rect b = sr->GetBounds();
            e = {std::min(e.x, b.x), std::max(e.y, b.x + b.w)};
        }
        return e;
    };
    const rv::Vec2 before = extent();
    const float restX = vehicle.transform().position().x;
    const float smokeX = hopper().smokeGO->transform().position().x;

    // A two-tile pool whose near edge just reaches the hopper's box: the vehicle slides on over
    // the water, drawn behind every course tile, and goes down; no part of it is left over the road.
    const float tile = DriveGameController::RenderedWidth(*driver().waterGO);
    const float edge = HopperXY().x + 0.5f;
    Place(driver().waterGO, {edge + tile / 2, ground});
    Place(driver().waterGO, {edge + tile * 1.5f, ground});
    Frames(2);
    ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
    Seconds(1.5f);
    const rv::Vec2 sunk = extent();
    EXPECT_GT(sunk.x, edge);
    EXPECT_LT(sunk.y, edge + 2 * tile);
    EXPECT_NEAR(sunk.y - sunk.x, before.y - before.x, 0.6f);  // turned a little as it goes down
    for (auto* sr : parts) EXPECT_EQ(sr->sortingLayer, rv::SortingLayer::Midground);
    EXPECT_LT(vehicle.transform().position().y, HopperY() - 0.8f);
    // Under the surface it casts no shadow on the road.
    auto* shadow = hopper().hopperShadow->GetComponent<rv::SpriteRenderer>();
    EXPECT_EQ(shadow->color.a, 0);
    // The smoke rises where it went in; the hopper itself stays where it was.
    EXPECT_GT(hopper().smokeGO->transform().position().x, smokeX + 0.5f);
    EXPECT_FLOAT_EQ(hopperGO().transform().position().x, HopperXY().x);

    // The next run puts the vehicle and its effects back in their place.
    Utilities::coins.DestroyAllAndClear();
    for (rv::GameObject* go : world->Roots())
        if (go->tag() == Tags::kWater) world->Destroy(*go);
    Utilities::currentGameState = GameStateNewGame;
    Frames(2);
    FreezeCourse();
    EXPECT_NEAR(vehicle.transform().position().x, restX, 1e-4);
    EXPECT_NEAR(hopper().smokeGO->transform().position().x, smokeX, 1e-4);
    for (auto* sr : parts) EXPECT_EQ(sr->sortingLayer, rv::SortingLayer::Default);
    EXPECT_GT(shadow->color.a, 0.3f);

    // A pothole is too small to sink into: the wheels drop in and the vehicle tips, in front of the
    // road and where it was.
    Place(driver().potHole1GO, {HopperXY().x + 0.6f, ground});
    Frames(2);
    ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
    EXPECT_EQ(hopper().hopperAnimator->CurrentState(), "HopperSinkHole");
    Seconds(1);
    for (auto* sr : parts) EXPECT_EQ(sr->sortingLayer, rv::SortingLayer::Default);
    EXPECT_NEAR(extent().x, before.x, 0.3f);
    EXPECT_LT(vehicle.transform().position().y, HopperY());
    EXPECT_GT(vehicle.transform().position().y, HopperY() - 0.4f);
}

TEST_F(Hopper, CoinsCountOneOrTwoUnderX2AndLeaveASplash) {
    auto& gen = *driver().coinGenerator;
    const rv::Vec2 at = HopperXY();
    gen.GenerateCoin(at);
    Frames(2);
    EXPECT_EQ(Utilities::GetCoinsCount(), 1);
    EXPECT_EQ(Utilities::coins.Count(), 0);
    EXPECT_NE(world->Find("CoinSplash"), nullptr);  // the template; copies sit at the root
    Utilities::isCoinX2 = true;
    Utilities::x2CoinPerkTimeDurationRemain = 12;
    gen.GenerateCoin(at);
    Frames(2);
    EXPECT_EQ(Utilities::GetCoinsCount(), 3);
}

TEST_F(Hopper, PerksShareOneSlotExceptX2AndTheAuraBlinksBeforeItGoes) {
    auto& gen = *driver().perkGenerator;
    gen.GeneratePerk(PerkTypeMagnet, HopperXY());
    Frames(2);
    EXPECT_EQ(Utilities::currentHopperState, HopperStateMagnet);
    EXPECT_NEAR(Utilities::lastPerkTimeDurationRemain, 12, 0.05f);
    EXPECT_EQ(Aura(), "MagnetEffectIdle");
    EXPECT_EQ(Utilities::perks.Count(), 0);

    gen.GeneratePerk(PerkTypeX2, HopperXY());
    Frames(2);
    EXPECT_TRUE(Utilities::isCoinX2);
    EXPECT_EQ(Utilities::currentHopperState, HopperStateMagnet);

    gen.GeneratePerk(PerkTypeDefence, HopperXY());
    Frames(2);
    EXPECT_EQ(Utilities::currentHopperState, HopperStateDefence);
    EXPECT_EQ(Aura(), "DefenceEffectIdle");

    Utilities::lastPerkTimeDurationRemain = 2.6f;
    Seconds(0.2f);
    EXPECT_EQ(Aura(), "DefenceEffectBlink");
    Seconds(2.5f);
    EXPECT_EQ(Utilities::currentHopperState, HopperStateNone);
    EXPECT_EQ(Aura(), "PerkEffectHidden");
    EXPECT_FLOAT_EQ(Utilities::lastPerkTimeDurationRemain, 0);
}

TEST_F(Hopper, DuringATutorialStepAndOutsidePlayItTakesNoInput) {
    Utilities::currentTutorialState = TutorialStateDriveSwipeUpMessage;
    Press(Key::Up);
    EXPECT_EQ(hopper().jumpingType, JumpingTypeNone);
    Utilities::currentTutorialState = TutorialStateNone;
    Utilities::currentGameState = GameStatePaused;
    Press(Key::Up);
    EXPECT_EQ(hopper().jumpingType, JumpingTypeNone);
}

TEST_F(Hopper, TheAliasKeysAndThePhoneSwipesJump) {
    for (Key k : {Key::W, Key::Space}) {
        Press(k);
        EXPECT_EQ(hopper().jumpingType, JumpingTypeJump);
        UntilLanded();
        Frames(15);
    }
    Press(Key::S);
    EXPECT_TRUE(hopper().isDiving);
    Seconds(1.5f);

    rv::Input::SetPlatform(rv::RuntimePlatform::Android);
    Press(Key::Up);  // keys are not the phone's controls
    EXPECT_EQ(hopper().jumpingType, JumpingTypeNone);
    rv::Input::BeginFrame(kFrame);
    rv::Input::FingerDown(0, {600, 200});
    world->Step(kFrame);
    rv::Input::BeginFrame(kFrame);
    rv::Input::FingerMove(0, {600, 260});  // 60 pixels in a frame: a fast stroke up
    world->Step(kFrame);
    EXPECT_EQ(hopper().jumpingType, JumpingTypeJump);
    rv::Input::BeginFrame(kFrame);
    rv::Input::FingerUp(0, {600, 260});
    world->Step(kFrame);
}

TEST_F(Hopper, OnTheDesktopAMouseDragSwipesAsAFingerDoes) {
    auto drag = [this](rv::Vec2 from, rv::Vec2 to) {
        rv::Input::BeginFrame(kFrame);
        rv::Input::MouseButton(0, true, from);
        world->Step(kFrame);
        rv::Input::BeginFrame(kFrame);
        rv::Input::MouseMove(to);  // a fast stroke: 60 pixels in a frame
        world->Step(kFrame);
        rv::Input::BeginFrame(kFrame);
        rv::Input::MouseButton(0, false, to);
        world->Step(kFrame);
    };
    ASSERT_FALSE(rv::Input::MouseAsTouch());
    drag({600, 200}, {600, 260});
    EXPECT_EQ(hopper().jumpingType, JumpingTypeJump);
    UntilLanded();
    Frames(15);
    drag({600, 260}, {600, 200});
    EXPECT_TRUE(hopper().isDiving);
    Seconds(1.5f);
    // A slow drag is no swipe, and a plain click does nothing either.
    rv::Input::BeginFrame(kFrame);
    rv::Input::MouseButton(0, true, {600, 200});
    world->Step(kFrame);
    for (int i = 1; i <= 30; ++i) {
        rv::Input::BeginFrame(kFrame);
        rv::Input::MouseMove({600, 200.0f + float(i)});  // 60 pixels a second
        world->Step(kFrame);
    }
    rv::Input::BeginFrame(kFrame);
    rv::Input::MouseButton(0, false, {600, 230});
    world->Step(kFrame);
    EXPECT_EQ(hopper().jumpingType, JumpingTypeNone);
}

TEST_F(Hopper, TheShadowFadesAndNarrowsAsTheHopperRises) {
    auto* shadow = hopper().hopperShadow->GetComponent<rv::SpriteRenderer>();
    EXPECT_NEAR(shadow->color.a, 0.4f, 1e-4);
    Press(Key::Up);
    UntilJumpLeft(0.55f);
    // At the top: k = 1, so the shadow is at its faintest and two thirds wide.
    EXPECT_NEAR(shadow->color.a, 0.1f, 1e-4);
    EXPECT_NEAR(hopper().hopperShadow->transform().localScale().x, 2.0f / 3, 0.02f);
}

}  // namespace
}  // namespace rovanta::test
