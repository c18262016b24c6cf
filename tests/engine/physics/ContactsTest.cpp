#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace rv {
namespace {

using test::ContactLog;
using test::MoverX;

class PhysicsContacts : public test::PhysicsTest {
protected:
    // A 1 x 1 trigger zone at (x, 0); kinematic when asked, else static.
    GameObject& Zone(float x, bool kinematic, std::string name = "Zone") {
        GameObject& z = world->CreateObject(std::move(name));
        z.transform().SetPosition({x, 0, 0});
        if (kinematic) z.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        z.AddComponent<BoxCollider2D>().SetIsTrigger(true);
        return z;
    }
};

// Whatever moves the two, both hear of the overlap once when it begins and once when it ends.
enum class Mover {
    kKinematicWrites,
    kStaticWrites,
    kStaticUnderScrolledRoad,
    kFloatingDynamicWrites,
    kKinematicVelocity
};
struct TriggerCase {
    const char* name;
    Mover mover;
    bool kinematicZone;
};

class PhysicsTriggerPairs : public PhysicsContacts, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(PhysicsTriggerPairs, BothObjectsHearTheEnterAndTheExitOnce) {
    const TriggerCase& c = GetParam();
    GameObject& zone = Zone(0, c.kinematicZone);
    auto& zoneLog = zone.AddComponent<ContactLog>();

    // Under a scrolled road, the road moves and the collider rides on it.
    GameObject* road = c.mover == Mover::kStaticUnderScrolledRoad ? &world->CreateObject("Road") : nullptr;
    GameObject& m = world->CreateObject("Mover", road);
    m.transform().SetPosition({-3, 0.2f, 0});
    switch (c.mover) {
        case Mover::kKinematicWrites: m.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic); break;
        case Mover::kStaticWrites: break;  // a collider with no rigidbody, scrolled by code
        case Mover::kStaticUnderScrolledRoad: break;
        case Mover::kFloatingDynamicWrites: m.AddComponent<Rigidbody2D>().SetGravityScale(0); break;
        case Mover::kKinematicVelocity:
            m.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic).SetVelocity({3, 0});
            break;
    }
    m.AddComponent<CircleCollider2D>(0.3f);
    if (road)
        road->AddComponent<MoverX>(3.0f);
    else if (c.mover != Mover::kKinematicVelocity)
        m.AddComponent<MoverX>(3.0f);
    auto& moverLog = m.AddComponent<ContactLog>();

    // About 0.73 s to reach the zone (its edge is 2.2 away at 3 units a second), then through and out.
    Seconds(0.9f);
    EXPECT_EQ(moverLog.Count("trigger-enter", "Zone"), 1) << c.name;
    EXPECT_EQ(zoneLog.Count("trigger-enter", "Mover"), 1) << c.name;
    Seconds(0.3f);  // still inside: no second call
    EXPECT_EQ(moverLog.entries.size(), 1u) << c.name;
    EXPECT_EQ(zoneLog.entries.size(), 1u) << c.name;
    Seconds(1.0f);
    EXPECT_EQ(moverLog.Count("trigger-exit", "Zone"), 1) << c.name;
    EXPECT_EQ(zoneLog.Count("trigger-exit", "Mover"), 1) << c.name;
    EXPECT_EQ(moverLog.Count("collision-enter"), 0) << "a trigger pushes nothing";
    EXPECT_NEAR(m.transform().position().y, 0.2f, 1e-5f) << c.name;
    for (auto* log : {&moverLog, &zoneLog})
        for (auto& e : log->entries) EXPECT_FALSE(e.insideStep) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Movers, PhysicsTriggerPairs,
    ::testing::Values(TriggerCase{"kinematic_moved_by_transform_into_static_zone", Mover::kKinematicWrites, false},
                      TriggerCase{"kinematic_moved_by_transform_into_kinematic_zone", Mover::kKinematicWrites, true},
                      TriggerCase{"static_collider_moved_by_code_into_static_zone", Mover::kStaticWrites, false},
                      TriggerCase{"static_collider_moved_by_code_into_kinematic_zone", Mover::kStaticWrites, true},
                      TriggerCase{"static_collider_on_a_scrolled_road_into_static_zone",
                                  Mover::kStaticUnderScrolledRoad, false},
                      TriggerCase{"dynamic_moved_by_transform_into_static_zone", Mover::kFloatingDynamicWrites, false},
                      TriggerCase{"kinematic_with_velocity_into_static_zone", Mover::kKinematicVelocity, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContacts, KinematicBodyRunningIntoAStaticObstacleReportsACollisionToBoth) {
    GameObject& wall = world->CreateObject("Wall");
    wall.transform().SetPosition({0, 0, 0});
    wall.AddComponent<BoxCollider2D>();
    auto& wallLog = wall.AddComponent<ContactLog>();

    GameObject& hopper = world->CreateObject("Hopper");
    hopper.transform().SetPosition({-2, 0, 0});
    hopper.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    hopper.AddComponent<BoxCollider2D>();
    hopper.AddComponent<MoverX>(3.0f);
    auto& hopperLog = hopper.AddComponent<ContactLog>();

    Seconds(0.5f);
    ASSERT_EQ(hopperLog.Count("collision-enter", "Wall"), 1);
    ASSERT_EQ(wallLog.Count("collision-enter", "Hopper"), 1);
    const Collision2D& h = hopperLog.entries[0].collision;
    const Collision2D& w = wallLog.entries[0].collision;
    EXPECT_NEAR(h.normal().x, -1, 1e-3f);  // from the wall back towards the hopper
    EXPECT_NEAR(w.normal().x, 1, 1e-3f);
    EXPECT_GE(h.contactCount, 1);
    EXPECT_NEAR(h.point().x, -0.5f, 0.1f);
    // Moved by code at 3 units a second: the wall sees it come at that speed.
    EXPECT_NEAR(h.relativeVelocity.x, -3, 0.05f);
    EXPECT_NEAR(w.relativeVelocity.x, 3, 0.05f);
}

TEST_F(PhysicsContacts, CallbacksComeAfterTheStepWithTransformsAlreadyWrittenBack) {
    Ground(0);
    GameObject& box = Box(0, 2);
    // The box is switched off from inside its own landing call: safe only outside the step.
    struct Check : ComponentT<Check> {
        Vec2 transformAtCall, bodyAtCall;
        bool stepping = true;
        int calls = 0;
        void OnCollisionEnter2D(const Collision2D& c) override {
            ++calls;
            stepping = PhysicsWorld::Get().IsStepping();
            transformAtCall = transform().position().xy();
            bodyAtCall = gameObject().GetComponent<Rigidbody2D>()->position();
            gameObject().SetActive(false);
        }
    };
    auto& check = box.AddComponent<Check>();
    const int bodies = PhysicsWorld::Get().BodyCount();
    Seconds(1.5f);
    ASSERT_EQ(check.calls, 1);
    EXPECT_FALSE(check.stepping);
    EXPECT_EQ(check.transformAtCall.y, check.bodyAtCall.y);
    EXPECT_FALSE(box.activeSelf());
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), bodies - 1);
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0.5f}));
}

TEST_F(PhysicsContacts, IgnoredLayerPairsNeitherTouchNorReport) {
    constexpr int kPlayer = 8, kGround = 9, kCoin = 10;
    Physics2D::IgnoreLayerCollision(kPlayer, kGround);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kGround, kPlayer));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kPlayer, kCoin));

    GameObject& ground = Ground(0);
    ground.SetLayer(kGround);
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& falling = Box(0, 1, "Falling");
    falling.SetLayer(kPlayer);
    GameObject& resting = Box(3, 1, "Resting");
    resting.SetLayer(kCoin);

    // A kinematic player slides through two trigger zones: only the one on an allowed layer reports.
    GameObject& player = world->CreateObject("Player");
    player.SetLayer(kPlayer);
    player.transform().SetPosition({-6, 3, 0});
    player.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    player.AddComponent<BoxCollider2D>();
    player.AddComponent<MoverX>(4.0f);
    auto& playerLog = player.AddComponent<ContactLog>();
    for (auto [x, layer, name] : {std::tuple{-4.0f, kGround, "GroundZone"}, std::tuple{-2.0f, kCoin, "CoinZone"}}) {
        GameObject& z = world->CreateObject(name);
        z.SetLayer(layer);
        z.transform().SetPosition({x, 3, 0});
        z.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    }

    Seconds(1.5f);
    EXPECT_LT(falling.transform().position().y, -1) << "fell through the ground";
    EXPECT_NEAR(resting.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(groundLog.Count("collision-enter", "Falling"), 0);
    EXPECT_EQ(groundLog.Count("collision-enter", "Resting"), 1);
    EXPECT_EQ(playerLog.Count("trigger-enter", "GroundZone"), 0);
    EXPECT_EQ(playerLog.Count("trigger-enter", "CoinZone"), 1);

    // A layer changed at run time takes effect: the resting box now drops through.
    resting.SetLayer(kPlayer);
    Seconds(0.5f);
    EXPECT_LT(resting.transform().position().y, 0);
    // And the pair can be allowed again.
    Physics2D::IgnoreLayerCollision(kPlayer, kGround, false);
    falling.transform().SetPosition({0, 1, 0});
    falling.GetComponent<Rigidbody2D>()->SetVelocity({});
    Seconds(1.5f);
    EXPECT_NEAR(falling.transform().position().y, 0.5f, 0.02f);
}

// Zones on several layers along the way of a kinematic mover: it hears each one its layer meets,
// whichever layers they are on, and none on a layer it ignores.
TEST_F(PhysicsContacts, AMoverHearsTheZonesOfEveryLayerItMeetsAndNoOthers) {
    constexpr int kMover = 5;
    Physics2D::IgnoreLayerCollision(kMover, 9);
    GameObject& mover = world->CreateObject("Mover");
    mover.SetLayer(kMover);
    mover.transform().SetPosition({-6, 0, 0});
    mover.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    mover.AddComponent<BoxCollider2D>(Vec2{0.5f, 0.5f});
    mover.AddComponent<MoverX>(4.0f);
    auto& moverLog = mover.AddComponent<ContactLog>();
    const std::pair<int, const char*> zones[] = {
        {3, "Zone3"}, {7, "Zone7"}, {9, "Zone9"}, {0, "Zone0"}, {31, "Zone31"}};
    float x = -4;
    for (auto [layer, name] : zones) {
        GameObject& z = Zone(x, false, name);
        z.SetLayer(layer);
        x += 2;
    }
    Seconds(3.5f);
    for (auto [layer, name] : zones) {
        EXPECT_EQ(moverLog.Count("trigger-enter", name), layer == 9 ? 0 : 1) << name;
        EXPECT_EQ(moverLog.Count("trigger-exit", name), layer == 9 ? 0 : 1) << name;
    }
}

// Destroys a target from its FixedUpdate, which runs before the world step of the same frame.
class DestroyInFixedUpdate : public ComponentT<DestroyInFixedUpdate> {
public:
    Handle<GameObject> target;
    void FixedUpdate() override {
        if (GameObject* t = target.Get()) Destroy(*t);
    }
};

TEST_F(PhysicsContacts, NoCallbackToAnObjectDestroyedEarlierInTheFrame) {
    GameObject& coin = Zone(0, false, "Coin");
    int coinCalls = 0;
    coin.AddComponent<ContactLog>().calls = &coinCalls;
    GameObject& player = world->CreateObject("Player");
    player.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    player.AddComponent<BoxCollider2D>();
    auto& playerLog = player.AddComponent<ContactLog>();
    player.transform().SetPosition({-5, 0, 0});
    Seconds(0.2f);

    // The player jumps onto the coin in the same frame as the coin is destroyed, before the step.
    GameObject& killer = world->CreateObject("Killer");
    killer.AddComponent<DestroyInFixedUpdate>().target = &coin;
    player.transform().SetPosition({0, 0, 0});
    world->Step(1.0f / 50.0f);
    EXPECT_EQ(coinCalls, 0);
    EXPECT_TRUE(playerLog.entries.empty());
    Seconds(0.2f);
    EXPECT_TRUE(playerLog.entries.empty());
}

TEST_F(PhysicsContacts, ACallbackThatRemovesItsObjectDropsTheCallsStillQueuedForIt) {
    // A coin lands in the player and in a magnet zone in the same step; it takes itself away on the
    // first call (destroyed, or switched off for a pool), so it hears nothing more, while the player
    // and the magnet each hear of it.
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "switched off" : "destroyed");
        const float y = pooled ? 10 : 0;
        GameObject& player = Zone(0, true, "Player");
        GameObject& magnet = Zone(0.2f, false, "Magnet");
        player.transform().SetPosition({0, y, 0});
        magnet.transform().SetPosition({0.2f, y, 0});
        auto& playerLog = player.AddComponent<ContactLog>();
        auto& magnetLog = magnet.AddComponent<ContactLog>();
        GameObject& coin = world->CreateObject("Coin");
        coin.transform().SetPosition({5, y, 0});
        coin.AddComponent<CircleCollider2D>(0.25f).SetIsTrigger(true);
        auto& coinLog = coin.AddComponent<ContactLog>();
        coinLog.destroySelf = !pooled;
        coinLog.deactivateSelf = pooled;
        int coinCalls = 0;
        coinLog.calls = &coinCalls;
        Seconds(0.2f);
        coin.transform().SetPosition({0.1f, y, 0});
        world->Step(1.0f / 50.0f);  // a destroyed coin is gone at the end of this frame
        EXPECT_EQ(coinCalls, 1);
        EXPECT_EQ(playerLog.Count("trigger-enter", "Coin"), 1);
        EXPECT_EQ(magnetLog.Count("trigger-enter", "Coin"), 1);
        EXPECT_EQ(playerLog.Count("trigger-enter", "Magnet"), 1);  // two triggers overlap too
        Seconds(0.2f);
        EXPECT_EQ(playerLog.Count("trigger-exit", "Coin"), 0) << "no exit for what left the world";
        if (pooled) {
            // Back from the pool, still in the player: a new overlap begins.
            coin.SetActive(true);
            Seconds(0.1f);
            EXPECT_EQ(coinCalls, 2);
            EXPECT_EQ(playerLog.Count("trigger-enter", "Coin"), 2);
        }
        Destroy(player);
        Destroy(magnet);
        if (!pooled) {
            EXPECT_EQ(world->Find("Coin"), nullptr);
        }
        if (pooled) Destroy(coin);
        Frames(1);
    }
}

TEST_F(PhysicsContacts, CopiesOfATemplateTriggerOnTheirOwn) {
    GameObject& tpl = Zone(0, false, "Coin");
    tpl.SetActive(false);
    GameObject& a = world->Instantiate(tpl, Vec3{2, 0, 0});
    GameObject& b = world->Instantiate(tpl, Vec3{4, 0, 0});
    a.SetActive(true);
    b.SetActive(true);
    auto& aLog = a.AddComponent<ContactLog>();
    auto& bLog = b.AddComponent<ContactLog>();

    GameObject& player = world->CreateObject("Player");
    player.transform().SetPosition({-1, 0, 0});
    player.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic).SetVelocity({4, 0});
    player.AddComponent<CircleCollider2D>(0.2f);
    auto& playerLog = player.AddComponent<ContactLog>();
    Seconds(0.5f);  // at x = 1: the first coin is near, not yet touched
    EXPECT_TRUE(aLog.entries.empty());
    Seconds(0.25f);  // x = 2
    EXPECT_EQ(aLog.Count("trigger-enter"), 1);
    EXPECT_TRUE(bLog.entries.empty());
    Seconds(0.5f);  // x = 4
    EXPECT_EQ(bLog.Count("trigger-enter"), 1);
    EXPECT_EQ(playerLog.Count("trigger-enter", "Coin"), 2);
}

TEST_F(PhysicsContacts, AnObstacleAndTheScoreZoneItCarriesSayNothingToEachOther) {
    // An obstacle with a trigger above it that counts a point when the player passes through.
    GameObject& obstacle = world->CreateObject("Obstacle");
    obstacle.transform().SetPosition({3, 0, 0});
    obstacle.AddComponent<BoxCollider2D>(Vec2{1, 2});
    auto& obstacleLog = obstacle.AddComponent<ContactLog>();
    GameObject& zone = world->CreateObject("ScoreZone", &obstacle);
    zone.transform().SetLocalPosition({0, 1.5f, 0});
    zone.AddComponent<BoxCollider2D>(Vec2{1, 2}).SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    obstacle.AddComponent<test::MoverX>(-3.0f);  // scrolled towards the player

    GameObject& player = world->CreateObject("Player");
    player.transform().SetPosition({0, 2.5f, 0});
    player.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    player.AddComponent<CircleCollider2D>(0.3f);
    Seconds(1.5f);
    EXPECT_EQ(zoneLog.Count("trigger-enter", "Player"), 1);
    EXPECT_EQ(zoneLog.Count("trigger-enter", "Obstacle"), 0);
    EXPECT_EQ(obstacleLog.Count("trigger-enter", "ScoreZone"), 0);
}

TEST_F(PhysicsContacts, EventTargetReceivesItsPartsCallsAndPartsOfOneTargetDoNotReport) {
    // Two shapes that report to one owner (as the points of a soft body do).
    GameObject& owner = world->CreateObject("Bubble");
    auto& ownerLog = owner.AddComponent<ContactLog>();
    for (float x : {0.0f, 0.3f}) {
        GameObject& point = world->CreateObject("Point", &owner);
        point.transform().SetLocalPosition({x, 0, 0});
        point.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
        point.AddComponent<CircleCollider2D>(0.2f).SetEventTarget(&owner);
    }
    GameObject& zone = Zone(3, false, "Zone");
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Seconds(0.2f);
    EXPECT_TRUE(ownerLog.entries.empty()) << "the two points overlap each other without a call";
    owner.transform().SetPosition({3, 0, 0});
    Seconds(0.1f);
    EXPECT_EQ(ownerLog.Count("trigger-enter", "Zone"), 2);
    EXPECT_EQ(zoneLog.Count("trigger-enter", "Point"), 2);
}

}  // namespace
}  // namespace rv
