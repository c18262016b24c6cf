#include <gtest/gtest.h>

#include "engine/physics/EdgeCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace rv {
namespace {

class PhysicsQueries : public test::PhysicsTest {
protected:
    GameObject& StaticBox(std::string name, Vec2 at, Vec2 size = {1, 1}, float degrees = 0) {
        GameObject& g = world->CreateObject(std::move(name));
        g.transform().SetPosition(at);
        g.transform().SetRotation(degrees);
        g.AddComponent<BoxCollider2D>(size);
        return g;
    }
};

TEST_F(PhysicsQueries, RaycastAllReturnsTheNearestHitsSortedWithPointAndNormal) {
    // Made out of order, so the order of the answer is the ray's own.
    StaticBox("Far", {8, 0});
    StaticBox("Near", {2, 0});
    StaticBox("Middle", {5, 0});
    GameObject& ball = world->CreateObject("Ball");
    ball.transform().SetPosition({11, 0, 0});
    ball.AddComponent<Rigidbody2D>().SetGravityScale(0);
    ball.AddComponent<CircleCollider2D>(0.5f);

    const auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, 20);
    ASSERT_EQ(hits.size(), 4u);
    const char* names[] = {"Near", "Middle", "Far", "Ball"};
    const float distances[] = {1.5f, 4.5f, 7.5f, 10.5f};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].gameObject->name(), names[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-4f);
        EXPECT_NEAR(hits[i].point.x, distances[i], 1e-4f);
        EXPECT_NEAR(hits[i].point.y, 0, 1e-4f);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-4f);
        EXPECT_NEAR(hits[i].fraction, distances[i] / 20, 1e-5f);
    }
    EXPECT_EQ(hits[3].rigidbody, ball.GetComponent<Rigidbody2D>());
    EXPECT_EQ(hits[0].rigidbody, nullptr);

    // The two nearest only; a shorter ray; the nearest one alone.
    const auto two = Physics2D::RaycastAll({0, 0}, {1, 0}, 20, Physics2D::kAllLayers, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].gameObject->name(), "Middle");
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 5).size(), 2u);
    const RaycastHit2D nearest = Physics2D::Raycast({0, 0}, {2, 0});  // direction need not be unit length
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest.gameObject->name(), "Near");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 20));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 20));
}

TEST_F(PhysicsQueries, HitsCarryTheSurfaceNormalAtAnAngle) {
    StaticBox("Slab", {0, 0}, {4, 1});
    // Coming down at 45 degrees onto the top face.
    const RaycastHit2D top = Physics2D::Raycast({-2, 3}, {1, -1});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(top.point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(top.normal.y, 1, 1e-4f);
    EXPECT_NEAR(top.distance, 2.5f * std::sqrt(2.0f), 1e-4f);

    // A box turned 45 degrees shows a slanted face to a ray along x.
    StaticBox("Diamond", {6, 0}, {1, 1}, 45);
    const RaycastHit2D slant = Physics2D::Raycast({3, 0}, {1, 0});
    ASSERT_TRUE(slant);
    EXPECT_EQ(slant.gameObject->name(), "Diamond");
    EXPECT_NEAR(slant.point.x, 6 - std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(slant.normal.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(std::fabs(slant.normal.y), std::sqrt(0.5f), 1e-3f);

    // An edge is hit from either side.
    GameObject& floor = world->CreateObject("Floor");
    floor.transform().SetPosition({0, -5, 0});
    floor.AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-10, 0}, {10, 0}});
    EXPECT_NEAR(Physics2D::Raycast({3, -3}, {0, -1}).normal.y, 1, 1e-4f);
    EXPECT_NEAR(Physics2D::Raycast({3, -8}, {0, 1}).normal.y, -1, 1e-4f);
}

TEST_F(PhysicsQueries, LayerMaskTriggersAndRaysThatStartInside) {
    constexpr int kScenery = 3;
    GameObject& near = StaticBox("Near", {2, 0});
    near.SetLayer(kScenery);
    StaticBox("Far", {5, 0});
    GameObject& coin = StaticBox("Coin", {3.5f, 0}, {0.5f, 0.5f});
    coin.GetComponent<Collider2D>()->SetIsTrigger(true);

    const uint32_t notScenery = ~Physics2D::LayerBit(kScenery);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, notScenery).gameObject->name(), "Coin");
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, Physics2D::LayerBit(kScenery)).gameObject->name(), "Near");
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 20, notScenery).gameObject->name(), "Far");
    Physics2D::SetQueriesHitTriggers(true);

    // From inside the near box: it is hit at the origin, once, facing back along the ray.
    const auto hits = Physics2D::RaycastAll({2, 0}, {1, 0}, 20);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name(), "Near");
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-6f);
    EXPECT_EQ(hits[1].gameObject->name(), "Coin");
}

TEST_F(PhysicsQueries, QueriesSeeMovesMadeByCodeBeforeTheNextStep) {
    GameObject& gate = StaticBox("Gate", {2, 0});
    Frames(3);
    gate.transform().SetPosition({6, 0, 0});  // scrolled this frame, no step since
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 5.5f, 1e-4f);
    // A collider made this frame is found too.
    StaticBox("New", {1, 0}, {0.5f, 0.5f});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).gameObject->name(), "New");
}

TEST_F(PhysicsQueries, OverlapPointAndCircle) {
    StaticBox("A", {0, 0});
    GameObject& b = world->CreateObject("B");
    b.transform().SetPosition({3, 0, 0});
    b.AddComponent<CircleCollider2D>(1.0f);

    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f})->gameObject().name(), "A");
    EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.7f, 0})->gameObject().name(), "B");
    EXPECT_EQ(Physics2D::OverlapPoint({3.0f, 0.9f}, ~Physics2D::LayerBit(0)), nullptr);

    std::vector<Collider2D*> found;
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.25f, 0}, 0.8f, found), 2);
    EXPECT_EQ(found[0]->gameObject().name(), "A");
    EXPECT_EQ(found[1]->gameObject().name(), "B");
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 2}, 0.6f), nullptr);
    EXPECT_TRUE(b.GetComponent<Collider2D>()->OverlapPoint({3.5f, 0.5f}));
    const Rect r = b.GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(r.x, 2, 1e-4f);
    EXPECT_NEAR(r.w, 2, 1e-4f);
}

}  // namespace
}  // namespace rv
