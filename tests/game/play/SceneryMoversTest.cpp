// The scenery movers on a bare scene with a 16:9 camera: passes from edge to edge, sprite changes,
// speed tied to the course, the skyline's width, pins fading towards the edges and reflections;
// and the camera and backdrop fitting the view.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveGameController.h"
#include "game/drive/MainCameraController.h"
#include "game/play/BackgroundController.h"
#include "game/play/PinController.h"
#include "game/play/RandomMovementScript.h"
#include "game/play/WaterReflectionScript.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

using namespace rv;

// A plain white sprite of exactly w by h world units, so the tests can work out edges and
// distances by hand. The pivot is the centre unless given; the sky passes its top edge.
SpritePtr Box(float w, float h, Vec2 pivot = {0.5f, 0.5f}) {
    return Sprite::CreateSized(Texture::Solid(2, 2, 0xFFFFFFFF), {w, h}, {}, pivot);
}

class Scenery : public rovanta::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject& cam = world->CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().orthographicSize = 5;
        cam.transform().SetPosition({0, 5, -10});
        cam.AddComponent<MainCameraController>();
        // The camera shows 10 units of height (twice its size of 5), from y 0 to 10, so a 1280 by
        // 720 screen is 17.778 units wide. The tests count x from 0 at the left edge to W at the
        // right.
        W = 10.0f * 1280 / 720;
    }
    // No frame is stepped here, so a test can still set speeds, sprites and directions before the
    // mover's first pass begins.
    RandomMovementScript& Mover(float x, float width = 2, float y = 8) {
        GameObject& go = world->CreateObject("Mover");
        go.transform().SetPosition({x, y, 0});
        go.AddComponent<SpriteRenderer>(Box(width, 1));
        auto& m = go.AddComponent<RandomMovementScript>();
        m.isFixedY = true;
        return m;
    }
    float X(const Component& c) { return c.transform().position().x; }
    float W = 0;
};

TEST_F(Scenery, TheCameraAndBackdropFitASixteenByNineView) {
    GameObject& sky = world->CreateObject("Sky");
    sky.AddComponent<SpriteRenderer>(Box(1, 1, {0.5f, 1}));
    sky.AddComponent<BackgroundController>();
    Frames(1);
    // Half of 17.778, which puts the left edge of the view at x 0.
    EXPECT_NEAR(Camera::Main()->transform().position().x, 8.889f, 1e-3);
    EXPECT_NEAR(sky.transform().localScale().x, 17.778f, 1e-3);
    // The sprite is 1 unit high and hangs from its top, so it covers y from 10 down to about
    // 3.571, well past the horizon at 6.139.
    EXPECT_NEAR(sky.transform().localScale().y, 6.429f, 1e-3);
    EXPECT_NEAR(sky.transform().position().y, 10, 1e-5);
    EXPECT_NEAR(BackgroundController::GetHorizonLinePosition().y, 6.139f, 1e-3);
    // The horizon depends on the camera's size only.
    Screen::SetSize(2400, 1080);
    EXPECT_NEAR(BackgroundController::GetHorizonLinePosition().y, 6.139f, 1e-3);
}

TEST_F(Scenery, TwoWayMoversStartFromTheSideTheyStandOnAndCrossWholly) {
    auto& fromLeft = Mover(3);
    // Starts half a unit beyond the right edge, so its first pass must go left, while the one at 3
    // goes right.
    auto& fromRight = Mover(W + 0.5f);
    fromLeft.minSpeed = fromLeft.maxSpeed = 6;
    fromRight.minSpeed = fromRight.maxSpeed = 6;
    Frames(1);
    EXPECT_TRUE(fromLeft.isCurrentRightMovement);
    EXPECT_FALSE(fromRight.isCurrentRightMovement);
    EXPECT_NEAR(fromLeft.moveDst.x, W + 1 + 0.1f, 1e-4);  // right edge: half its width and the offset beyond W
    // It stood at 18.278 but is first put at the starting edge, 17.778 + 1 + 0.1 = 18.878, and
    // then moves one frame at speed 6, which is 0.1, to 18.778.
    EXPECT_NEAR(X(fromRight), W + 1 + 0.1f - 6.0f / 60, 1e-3);
    // Mirrored to face the way it moves (the drawing faces right).
    EXPECT_FALSE(fromLeft.sr->flipX);
    EXPECT_TRUE(fromRight.sr->flipX);
    // With no pause the next pass starts in the frame of arrival, from that side back.
    for (int i = 0; i < 400 && fromLeft.isCurrentRightMovement; ++i) Frames(1);
    // A full pass is about 20 units, or some 200 frames at 0.1 each, so the limit of 400 is
    // reached only by a mover that fails to turn.
    EXPECT_FALSE(fromLeft.isCurrentRightMovement);
    EXPECT_GE(X(fromLeft), W);
}

TEST_F(Scenery, WithTwoSpritesPassesAlternateStartingWithTheSecond) {
    auto& m = Mover(3);
    // The two look alike; the checks compare the pointers, not the pictures.
    SpritePtr a = Box(2, 1), b = Box(2, 1);
    m.randomSprites = {a, b};
    // At 40 units a second a pass takes about 30 frames, within the loop's 60.
    m.minSpeed = m.maxSpeed = 40;
    Frames(1);
    EXPECT_EQ(m.sr->sprite, b);
    for (int i = 0; i < 60 && m.isCurrentRightMovement; ++i) Frames(1);
    ASSERT_FALSE(m.isCurrentRightMovement);
    EXPECT_EQ(m.sr->sprite, a);
    // A list of one is not used: the mover keeps the sprite its renderer came with.
    auto& single = Mover(3);
    SpritePtr only = Box(2, 1);
    single.randomSprites = {only};
    Frames(1);
    EXPECT_NE(single.gameObject().GetComponent<SpriteRenderer>()->sprite, only);
}

TEST_F(Scenery, AMoverTiedToTheCourseFollowsItsSpeedFrameByFrame) {
    auto& m = Mover(3);
    m.speedEqualToHopper = true;
    Frames(1);
    // Taken after the first frame, so that the placing at the start of the pass does not count as
    // movement.
    const float x = X(m);
    DriveGameController::currentHopperSpeed = 6;
    Frames(1);
    EXPECT_NEAR(X(m) - x, 6.0f / 60, 1e-4);
    DriveGameController::currentHopperSpeed = 3;
    Frames(1);
    // Both frames are counted from the same x: 6/60 and then 3/60 make 9/60. The speed is read
    // anew in each frame, not fixed when the pass begins.
    EXPECT_NEAR(X(m) - x, 9.0f / 60, 1e-4);
}

TEST_F(Scenery, TheSkylineCountsFiveWidthsAndIsRePlacedOnANewGame) {
    auto& town = Mover(3, 12);
    town.isDowntownBackground = true;
    town.isAllowTwoDirectionsMovement = false;
    town.isRightSpriteDirection = false;
    Frames(1);
    // Five times the sprite's width of 12. Half of that, 30, plus the offset of 0.1 then sets both
    // edges: 47.878 on the right and -30.1 on the left.
    EXPECT_FLOAT_EQ(town.GetDowntownWidth(), 60);
    EXPECT_NEAR(town.GetEdgeRightPosition(), W + 30 + 0.1f, 1e-4);
    EXPECT_NEAR(town.GetEdgeLeftPosition(), -30.1f, 1e-4);
    // The place is random, so many draws are checked against the bounds, half the counted width
    // either way from 0.
    for (int i = 0; i < 50; ++i) {
        town.UpdateRandomPositionX();
        EXPECT_GE(X(town), -30);
        EXPECT_LE(X(town), 30);
    }
    // Stands still during a game over when told to.
    town.isStopMovingOnGameOver = true;
    Utilities::currentGameState = GameStateGameOver;
    const float x = X(town);
    Frames(5);
    EXPECT_FLOAT_EQ(X(town), x);
}

TEST_F(Scenery, PinsAreOpaqueAtTheCentreAndFadeToNothingAtTheEdges) {
    // W / 4 is halfway between the left edge and the centre, hence 0.5. A point beyond the edge,
    // such as -1, gives 0 and not a negative opacity.
    EXPECT_FLOAT_EQ(PinController::GetPercentValueInRange(W / 4, W / 2, W / 2), 0.5f);
    EXPECT_FLOAT_EQ(PinController::GetPercentValueInRange(W / 2, W / 2, W / 2), 1);
    EXPECT_FLOAT_EQ(PinController::GetPercentValueInRange(-1, W / 2, W / 2), 0);
    GameObject& leg = world->CreateObject("Leg");
    leg.AddComponent<SpriteRenderer>(Box(0.2f, 1));
    GameObject& pin = world->CreateObject("Pin");
    pin.transform().SetPosition({W / 4, 3, 0});
    pin.AddComponent<SpriteRenderer>(Box(1, 1)).color = Color::Hex(0xF15BB5);
    auto& pc = pin.AddComponent<PinController>();
    pc.legPin = &leg;
    pc.Awake();  // the leg reference is set after the pin woke
    Frames(1);
    EXPECT_NEAR(pin.GetComponent<SpriteRenderer>()->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(leg.GetComponent<SpriteRenderer>()->color.a, 0.5f, 1e-4);
    // The leg was made white, so this red, 0xF1 of 0xFF, can only have come from the pin.
    EXPECT_NEAR(leg.GetComponent<SpriteRenderer>()->color.r, Color::Hex(0xF15BB5).r, 1e-4);
}

TEST_F(Scenery, AReflectionHangsUpsideDownOneHeightBelowACentrePivotSprite) {
    GameObject& boat = world->CreateObject("Boat");
    boat.transform().SetPosition({4, 5, 0});
    // Flipped beforehand to show that the copy takes over the mirroring and adds the upside-down
    // flip to it.
    boat.AddComponent<SpriteRenderer>(Box(3, 2)).flipX = true;
    auto& r = boat.AddComponent<WaterReflectionScript>();
    Frames(1);
    GameObject* copy = r.reflectedSprite.Get();
    // Ends the test here if there is no copy, as the lines below read through the pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "reflectedSprite");
    auto* sr = copy->GetComponent<SpriteRenderer>();
    EXPECT_TRUE(sr->flipY);
    EXPECT_TRUE(sr->flipX);
    EXPECT_FLOAT_EQ(sr->color.a, 0.1f);
    // The boat is 2 high with its centre at 5, so the copy's centre is at 5 - 2 = 3 and the two
    // meet at y 4.
    EXPECT_NEAR(copy->transform().position().y, 3, 1e-4);
    // The copy is not placed just once: it must follow the boat within a frame.
    boat.transform().SetPosition({6, 5, 0});
    Frames(1);
    EXPECT_NEAR(copy->transform().position().x, 6, 1e-4);
}

}  // namespace
}  // namespace rovanta
