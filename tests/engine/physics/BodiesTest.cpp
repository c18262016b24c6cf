#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace rv {
namespace {

using test::ContactLog;
using test::MoverX;

class PhysicsBodies : public test::PhysicsTest {};

TEST_F(PhysicsBodies, BoxFallsOntoGroundRestsAndBothHearOfTheLanding) {
    GameObject& ground = Ground(0);
    GameObject& box = Box(0, 3);
    auto& groundLog = ground.AddComponent<ContactLog>();
    auto& boxLog = box.AddComponent<ContactLog>();
    auto* rb = box.GetComponent<Rigidbody2D>();

    Seconds(3);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.transform().position().x, 0.0f, 1e-3f);
    const float r = box.transform().rotation();
    EXPECT_LT(std::min(r, 360 - r), 0.1f);
    EXPECT_LT(rb->velocity().Length(), 0.05f);
    EXPECT_NEAR(rb->position().y, box.transform().position().y, 1e-5f);

    // One landing, told to both, each from its own side.
    ASSERT_EQ(boxLog.Count("collision-enter"), 1);
    ASSERT_EQ(groundLog.Count("collision-enter"), 1);
    const Collision2D& b = boxLog.entries[0].collision;
    const Collision2D& g = groundLog.entries[0].collision;
    EXPECT_EQ(boxLog.entries[0].other, "Ground");
    EXPECT_EQ(groundLog.entries[0].other, "Box");
    EXPECT_EQ(b.ownCollider, box.GetComponent<Collider2D>());
    EXPECT_EQ(b.rigidbody, nullptr);
    EXPECT_EQ(g.rigidbody, rb);
    EXPECT_NEAR(b.normal().x, 0, 1e-4f);
    EXPECT_NEAR(b.normal().y, 1, 1e-4f);   // from the ground up into the box
    EXPECT_NEAR(g.normal().y, -1, 1e-4f);  // from the box down into the ground
    EXPECT_EQ(b.contactCount, 2);          // a flat face on a flat face
    EXPECT_NEAR(b.point().y, 0, 0.05f);
    // A fall of 2.5 m lands at about 7 m/s; the ground sees the box come down.
    EXPECT_GT(b.relativeVelocity.y, 5);
    EXPECT_LT(g.relativeVelocity.y, -5);
    EXPECT_EQ(boxLog.Count("collision-exit"), 0);
}

// Where a body comes to rest shows that its shape follows the object's scale and offset.
struct RestCase {
    const char* name;
    enum Shape { kBox, kCircle, kTriangle, kChildBox } shape;
    float scale;
    bool edgeGround;
    float restY;  // the object's y at rest
};

class PhysicsRest : public test::PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(PhysicsRest, ComesToRestWhereItsShapeMeetsTheGround) {
    const RestCase& c = GetParam();
    if (c.edgeGround) {
        GameObject& g = world->CreateObject("EdgeGround");
        g.AddComponent<EdgeCollider2D>(std::vector<Vec2>{{-20, 0}, {0, 0}, {20, 0}});
    } else {
        Ground(0);
    }
    GameObject& o = world->CreateObject("Body");
    o.transform().SetPosition({0, 4, 0});
    o.transform().SetLocalScale({c.scale, c.scale, 1});
    o.AddComponent<Rigidbody2D>();
    switch (c.shape) {
        case RestCase::kBox: o.AddComponent<BoxCollider2D>(); break;
        case RestCase::kCircle: o.AddComponent<CircleCollider2D>(0.5f); break;
        case RestCase::kTriangle:
            o.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-0.5f, -0.5f}, {0, 0.5f}, {0.5f, -0.5f}});
            break;
        case RestCase::kChildBox: {
            // The shape sits on a child, half a unit up: the body's origin ends on the ground.
            GameObject& child = world->CreateObject("Shape", &o);
            child.transform().SetLocalPosition({0, 0.5f, 0});
            child.AddComponent<BoxCollider2D>();
            break;
        }
    }
    Seconds(4);
    EXPECT_NEAR(o.transform().position().y, c.restY, 0.03f) << c.name;
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 2) << "the child's shape rides on the rigidbody's body";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsRest,
                         ::testing::Values(RestCase{"box", RestCase::kBox, 1, false, 0.5f},
                                           RestCase{"box scaled 2", RestCase::kBox, 2, false, 1.0f},
                                           RestCase{"circle scaled 2", RestCase::kCircle, 2, false, 1.0f},
                                           RestCase{"triangle", RestCase::kTriangle, 1, false, 0.5f},
                                           RestCase{"box on an edge", RestCase::kBox, 1, true, 0.5f},
                                           RestCase{"child box", RestCase::kChildBox, 1, false, 0.0f},
                                           RestCase{"child box scaled 2", RestCase::kChildBox, 2, false, 0.0f}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(PhysicsBodies, ScaleChangedByCodeResizesTheShape) {
    Ground(0);
    GameObject& box = Box(0, 0.5f);
    Seconds(1);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    box.transform().SetLocalScale({3, 3, 1});  // a pop-in tween's last frame
    Seconds(2);
    EXPECT_NEAR(box.transform().position().y, 1.5f, 0.03f);
}

TEST_F(PhysicsBodies, KinematicVelocityGravityScaleAndSwitching) {
    GameObject& k = world->CreateObject("Kinematic");
    auto& krb = k.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    k.AddComponent<BoxCollider2D>();
    krb.SetVelocity({2, 0});

    GameObject& f = Box(5, 5, "Floating");
    f.GetComponent<Rigidbody2D>()->SetGravityScale(0);

    Seconds(1);
    EXPECT_NEAR(k.transform().position().x, 2, 0.01f);
    EXPECT_NEAR(k.transform().position().y, 0, 1e-5f);  // no gravity on a kinematic body
    EXPECT_NEAR(f.transform().position().y, 5, 1e-5f);

    // Dynamic again: it falls; kinematic again: it holds still once stopped.
    krb.SetIsKinematic(false);
    EXPECT_EQ(krb.bodyType(), RigidbodyType2D::Dynamic);
    Seconds(0.5f);
    EXPECT_LT(k.transform().position().y, -0.5f);
    krb.SetIsKinematic(true);
    krb.SetVelocity({});
    const float y = k.transform().position().y;
    Seconds(0.5f);
    EXPECT_NEAR(k.transform().position().y, y, 1e-5f);
}

TEST_F(PhysicsBodies, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
    GameObject& k = world->CreateObject("Lift");
    auto& rb = k.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    k.AddComponent<BoxCollider2D>();
    Frames(1);
    rb.MovePosition({1, 2});
    rb.MoveRotation(90);
    world->Step(1.0f / 50.0f);  // exactly one physics step
    EXPECT_NEAR(k.transform().position().x, 1, 1e-4f);
    EXPECT_NEAR(k.transform().position().y, 2, 1e-4f);
    EXPECT_NEAR(k.transform().rotation(), 90, 0.01f);
    EXPECT_NEAR(rb.velocity().Length(), 0, 1e-6f);
    world->Step(1.0f / 50.0f);
    EXPECT_NEAR(k.transform().position().y, 2, 1e-4f);
}

TEST_F(PhysicsBodies, ConstraintsHoldTheirAxes) {
    GameObject& spinner = Box(0, 0, "Spinner");
    GameObject& locked = Box(3, 0, "Locked");
    for (GameObject* g : {&spinner, &locked}) {
        auto* rb = g->GetComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetAngularVelocity(90);
    }
    locked.GetComponent<Rigidbody2D>()->SetFreezeRotation(true);
    GameObject& rail = Box(6, 0, "Rail");
    rail.GetComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
    rail.GetComponent<Rigidbody2D>()->SetVelocity({4, 0});

    Seconds(0.5f);
    EXPECT_NEAR(spinner.transform().rotation(), 45, 1.0f);
    EXPECT_NEAR(locked.transform().rotation(), 0, 1e-4f);
    EXPECT_NEAR(rail.transform().position().x, 6, 1e-4f);
    EXPECT_LT(rail.transform().position().y, -1.0f);  // still free to fall
}

TEST_F(PhysicsBodies, MassSetsTheResponseToAnImpulse) {
    GameObject& light = Box(0, 0, "Light");
    GameObject& heavy = Box(3, 0, "Heavy");
    heavy.transform().SetLocalScale({2, 2, 1});  // a bigger shape does not mean more mass
    auto* l = light.GetComponent<Rigidbody2D>();
    auto* h = heavy.GetComponent<Rigidbody2D>();
    h->SetMass(4);
    Frames(1);
    l->SetGravityScale(0);
    h->SetGravityScale(0);
    l->AddForce({4, 0}, ForceMode2D::Impulse);
    h->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(l->velocity().x, 4, 1e-4f);
    EXPECT_NEAR(h->velocity().x, 1, 1e-4f);
}

TEST_F(PhysicsBodies, TransformWrittenByCodeTeleportsADynamicBody) {
    Ground(0);
    GameObject& box = Box(0, 0.5f);
    Seconds(0.5f);
    box.transform().SetPosition({10, 0.5f, 0});
    world->Step(1.0f / 50.0f);
    EXPECT_NEAR(box.GetComponent<Rigidbody2D>()->position().x, 10, 1e-4f);
    Seconds(0.5f);
    EXPECT_NEAR(box.transform().position().x, 10, 1e-3f);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodies, PiecesThatCodeScrollsGoWhereCodePutThemAndKeepTheirPlaceInTheTree) {
    // A road piece (a collider without a rigidbody) and a coin (a kinematic trigger) scrolled by
    // code every frame, and a hopper's trigger standing still. Each step their bodies stand where
    // their transforms stood, to the bit, and the hopper meets the piece in the first step where the
    // shapes overlap. Box2D's tree of shapes takes each moving shape in afresh only every few steps,
    // not at every teleport.
    GameObject& piece = world->CreateObject("Piece");
    piece.transform().SetPosition({6, 0, 0});
    piece.AddComponent<BoxCollider2D>(Vec2{2, 1});
    piece.AddComponent<MoverX>(-6.1f);
    GameObject& coin = world->CreateObject("Coin");
    coin.transform().SetPosition({8, 2, 0});
    coin.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    coin.AddComponent<CircleCollider2D>(0.3f).SetIsTrigger(true);
    coin.AddComponent<MoverX>(-7.3f);
    GameObject& hopper = world->CreateObject("Hopper");
    hopper.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    hopper.AddComponent<BoxCollider2D>(Vec2{1, 1}).SetIsTrigger(true);
    struct Meeting : ComponentT<Meeting> {
        float pieceLeftAtEnter = 0;
        int enters = 0;
        void OnTriggerEnter2D(Collider2D& other) override {
            if (other.gameObject().name() != "Piece") return;
            ++enters;
            pieceLeftAtEnter = other.transform().position().x - 1;
        }
    };
    auto& meeting = hopper.AddComponent<Meeting>();
    auto bodyOf = [](const GameObject& go) -> b2Body* {
        for (b2Body* b = PhysicsWorld::Get().box2d().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (&reinterpret_cast<Collider2D*>(f->GetUserData().pointer)->gameObject() == &go) return b;
        return nullptr;
    };
    auto treeBox = [](const b2Body* b) {
        const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&b->GetFixtureList()->GetAABB(0));
        return PhysicsWorld::Get().box2d().GetContactManager().m_broadPhase.GetFatAABB(proxy->proxyId);
    };
    auto same = [](const b2AABB& a, const b2AABB& b) {
        return a.lowerBound == b.lowerBound && a.upperBound == b.upperBound;
    };
    float lastPieceLeft = 5;
    int steps = 0, pieceReinserted = 0, coinReinserted = 0;
    PhysicsWorld::Get().BuildPending();
    ASSERT_TRUE(bodyOf(piece) && bodyOf(coin));
    b2AABB pieceBox = treeBox(bodyOf(piece)), coinBox = treeBox(bodyOf(coin));
    for (int frame = 0; frame < 90; ++frame) {
        // A frame steps the physics first, then code moves the pieces on: the step saw these.
        const Vec2 pieceAt = piece.transform().position().xy(), coinAt = coin.transform().position().xy();
        Frames(1);
        if (world->FixedStepsLastFrame() == 0) continue;
        ++steps;
        const b2Body* pb = bodyOf(piece);
        const b2Body* cb = bodyOf(coin);
        EXPECT_EQ(Vec2(pb->GetPosition().x, pb->GetPosition().y), pieceAt) << frame;
        EXPECT_EQ(Vec2(cb->GetPosition().x, cb->GetPosition().y), coinAt) << frame;
        pieceReinserted += !same(treeBox(pb), pieceBox);
        coinReinserted += !same(treeBox(cb), coinBox);
        pieceBox = treeBox(pb);
        coinBox = treeBox(cb);
        if (meeting.enters == 0) lastPieceLeft = pieceAt.x - 1;
    }
    // About 0.12 and 0.15 units a step: at most every third step, where a plain teleport goes in
    // afresh at every step.
    EXPECT_LE(pieceReinserted * 3, steps);
    EXPECT_LE(coinReinserted * 3, steps);
    ASSERT_EQ(meeting.enters, 1);
    // Touching the hopper's right edge (each of Box2D's polygons has a skin of b2_polygonRadius), and
    // not yet at the step before.
    const float touch = 0.5f + 2 * b2_polygonRadius;
    EXPECT_LE(meeting.pieceLeftAtEnter, touch);
    EXPECT_GT(lastPieceLeft, touch);
}

TEST_F(PhysicsBodies, CopiesOfATemplateGetBodiesOfTheirOwn) {
    Ground(0);
    GameObject& tpl = Box(0, 3, "Crate");
    tpl.SetActive(false);
    Frames(1);
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 1) << "an inactive template has no body";

    GameObject& a = world->Instantiate(tpl, Vec3{-2, 3, 0});
    GameObject& b = world->Instantiate(tpl, Vec3{2, 3, 0});
    a.SetActive(true);
    b.SetActive(true);
    a.GetComponent<Rigidbody2D>()->SetVelocity({0, 5});  // tossed up: the other one does not follow
    Frames(1);
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 3);
    EXPECT_NE(a.GetComponent<Rigidbody2D>()->position().x, b.GetComponent<Rigidbody2D>()->position().x);
    Frames(10);
    EXPECT_GT(a.transform().position().y, b.transform().position().y);
    Seconds(3);
    EXPECT_NEAR(a.transform().position().x, -2, 1e-3f);
    EXPECT_NEAR(b.transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(tpl.transform().position().y, 3, 1e-6f);
}

TEST_F(PhysicsBodies, DeactivatedObjectsLeaveTheWorldAndComeBack) {
    GameObject& ground = Ground(0);
    GameObject& box = Box(0, 0.5f);
    Seconds(0.5f);
    const int bodies = PhysicsWorld::Get().BodyCount();
    ground.SetActive(false);
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), bodies - 1);
    Seconds(0.5f);
    EXPECT_LT(box.transform().position().y, -0.5f);
    ground.SetActive(true);
    box.transform().SetPosition({0, 2, 0});
    box.GetComponent<Rigidbody2D>()->SetVelocity({});
    Seconds(2);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);

    // A rigidbody switched off leaves its shapes behind as a static collider.
    box.GetComponent<Rigidbody2D>()->SetEnabled(false);
    box.transform().SetPosition({0, 5, 0});
    Seconds(0.5f);
    EXPECT_NEAR(box.transform().position().y, 5, 1e-6f);
    EXPECT_EQ(box.GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_NEAR(box.GetComponent<Collider2D>()->bounds().Center().y, 5, 1e-4f);
}

}  // namespace
}  // namespace rv

namespace rv {
namespace {

TEST_F(PhysicsBodies, PolygonsOfManyCornersAndHollowOnesKeepTheirOutline) {
    // A cup: a hollow outline, whose inner floor is at y = 0.5 and whose walls rise to 2.
    GameObject& cup = world->CreateObject("Cup");
    cup.AddComponent<PolygonCollider2D>(
        std::vector<Vec2>{{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 0.5f}, {-1, 0.5f}, {-1, 2}, {-2, 2}});
    GameObject& ball = world->CreateObject("Ball");
    ball.transform().SetPosition({0, 3, 0});
    ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>(0.4f);

    // Twelve corners on a circle of radius 0.5 (more than one physics polygon takes).
    std::vector<Vec2> round;
    for (int i = 0; i < 12; ++i) round.push_back({0.5f * std::cos(i * kPi / 6), 0.5f * std::sin(i * kPi / 6)});
    Ground(0);
    GameObject& wheel = world->CreateObject("Wheel");
    wheel.transform().SetPosition({6, 2, 0});
    wheel.AddComponent<Rigidbody2D>();
    wheel.AddComponent<PolygonCollider2D>(round);

    Seconds(3);
    EXPECT_NEAR(ball.transform().position().y, 0.9f, 0.03f) << "in the cup, not on its rim";
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace rv

namespace rv {
namespace {

TEST_F(PhysicsBodies, BadShapesAndPositionsAreRefusedWithOneLogLine) {
    Ground(0);
    // Scaled to nothing (a pop-in about to start): no shape, no complaint; it takes shape later.
    GameObject& pop = Box(0, 0.5f, "Pop");
    pop.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    pop.transform().SetLocalScale({0, 0, 1});
    Frames(3);
    EXPECT_EQ(log::ProblemCount(), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.7f}), nullptr);
    pop.transform().SetLocalScale({1, 1, 1});
    Frames(3);
    ASSERT_NE(Physics2D::OverlapPoint({0, 0.7f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.7f})->gameObject().name(), "Pop");

    // A polygon of two corners: one line, nothing built.
    GameObject& flat = world->CreateObject("Flat");
    flat.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}});
    Frames(3);
    EXPECT_EQ(log::ProblemCount(), 1);

    // An object sent to a position that is not a number keeps its body, and says so once.
    GameObject& lost = Box(5, 2, "Lost");
    Frames(2);
    lost.transform().SetPosition({std::nanf(""), 2, 0});
    Frames(10);
    EXPECT_EQ(log::ProblemCount(), 2);
    lost.GetComponent<Rigidbody2D>()->SetVelocity({std::nanf(""), 0});
    EXPECT_EQ(log::ProblemCount(), 3);

    // Rays that are not numbers, or have no length, find nothing.
    EXPECT_FALSE(Physics2D::Raycast({std::nanf(""), 0}, {1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {0, -1}, 1e-30f));
    EXPECT_FALSE(Physics2D::Raycast({0, 5}, {std::nanf(""), -1}));
    EXPECT_EQ(Physics2D::OverlapCircle({std::nanf(""), 0}, 1), nullptr);
    EXPECT_TRUE(Physics2D::Raycast({0, 5}, {0, -1}));
}

}  // namespace
}  // namespace rv
