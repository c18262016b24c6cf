#include <gtest/gtest.h>

#include "engine/platform/EngineSystems.h"
#include "engine/tween/Tween.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace rv {
namespace {

using test::ContactLog;

// The game's own set-up: the engine's systems, with physics among them, and a tween moving scenery.
class PhysicsWithEngineSystems : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Physics2D::ResetSettings();
        InstallEngineSystems(*world);
    }
    void TearDown() override {
        UninstallEngineSystems(*world);
        WorldTest::TearDown();
        EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 0);
    }
};

TEST_F(PhysicsWithEngineSystems, AnObstacleMovedByATweenEntersATriggerAndABoxLands) {
    GameObject& gate = world->CreateObject("Gate");
    gate.transform().SetPosition({4, 0, 0});
    gate.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    auto& gateLog = gate.AddComponent<ContactLog>();
    GameObject& obstacle = world->CreateObject("Obstacle");
    obstacle.AddComponent<BoxCollider2D>();
    auto& obstacleLog = obstacle.AddComponent<ContactLog>();
    tween::MoveX(obstacle, 4, 1.0f).SetEase(Ease::Linear);

    GameObject& ground = world->CreateObject("Ground");
    ground.transform().SetPosition({0, -3.5f, 0});
    ground.AddComponent<BoxCollider2D>(Vec2{20, 1});
    GameObject& box = world->CreateObject("Box");
    box.transform().SetPosition({-5, 0, 0});
    box.AddComponent<Rigidbody2D>();
    box.AddComponent<BoxCollider2D>();

    Frames(90);
    EXPECT_EQ(gateLog.Count("trigger-enter", "Obstacle"), 1);
    EXPECT_EQ(obstacleLog.Count("trigger-enter", "Gate"), 1);
    EXPECT_NEAR(box.transform().position().y, -2.5f, 0.02f);
}

}  // namespace
}  // namespace rv
