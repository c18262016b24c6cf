#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/SpringJoint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace rv {
namespace {

using test::ContactLog;

class PhysicsJoints : public test::PhysicsTest {};

TEST_F(PhysicsJoints, ABoxHangsFromAWorldPointWhereSpringAndGravityBalance) {
    struct Case {
        float frequency;
        float restY;
    };
    // Stretch under gravity is g / (2 pi f)^2: 0.2485 for 1 Hz; a rod does not stretch.
    for (Case c : {Case{1, 5 - 2 - 9.81f / (4 * kPi * kPi)}, Case{0, 3}}) {
        GameObject& box = Box(0, 3, "Hanging");
        auto& spring = box.AddComponent<SpringJoint2D>();
        spring.SetConnectedAnchor({0, 5});
        spring.SetFrequency(c.frequency);
        spring.SetDampingRatio(1);
        Seconds(6);
        EXPECT_TRUE(spring.IsConnected());
        EXPECT_NEAR(spring.distance(), 2, 1e-5f) << "measured when it formed";
        EXPECT_NEAR(box.transform().position().y, c.restY, 0.03f) << "frequency " << c.frequency;
        EXPECT_NEAR(box.transform().position().x, 0, 1e-3f);
        Destroy(box);
        Frames(1);
    }
}

TEST_F(PhysicsJoints, ACopyOfATemplateLinksItsOwnBodiesAndReformsWhenABodyReturns) {
    GameObject& tpl = world->CreateObject("Pair");
    tpl.SetActive(false);
    GameObject& a = world->CreateObject("A", &tpl);
    GameObject& b = world->CreateObject("B", &tpl);
    b.transform().SetLocalPosition({3, 0, 0});
    for (GameObject* g : {&a, &b}) {
        g->AddComponent<Rigidbody2D>().SetGravityScale(0);
        g->AddComponent<CircleCollider2D>(0.2f);
    }
    auto& spring = a.AddComponent<SpringJoint2D>(b.GetComponent<Rigidbody2D>());
    spring.SetDistance(1);
    spring.SetDampingRatio(1);

    GameObject& copy = world->Instantiate(tpl, Vec3{0, 10, 0});
    copy.SetActive(true);
    GameObject& ca = *copy.Find("A");
    GameObject& cb = *copy.Find("B");
    auto* copySpring = ca.GetComponent<SpringJoint2D>();
    EXPECT_EQ(copySpring->connectedBody(), cb.GetComponent<Rigidbody2D>());
    Seconds(4);
    EXPECT_TRUE(copySpring->IsConnected());
    EXPECT_FALSE(spring.IsConnected()) << "the template is not in the world";
    EXPECT_NEAR(Vec3::Distance(ca.transform().position(), cb.transform().position()), 1, 0.05f);
    EXPECT_NEAR(b.transform().localPosition().x, 3, 1e-6f);

    // The other body leaves: the spring lets go; it comes back: the spring holds again.
    cb.SetActive(false);
    EXPECT_FALSE(copySpring->IsConnected());
    cb.transform().SetPosition({4, 10, 0});
    cb.SetActive(true);
    Seconds(4);
    EXPECT_TRUE(copySpring->IsConnected());
    EXPECT_NEAR(Vec3::Distance(ca.transform().position(), cb.transform().position()), 1, 0.05f);
}

TEST_F(PhysicsJoints, ARingOfSprungPointsReportsItsContactsToItsOwner) {
    // What a soft body is made of: points on springs around a centre, reporting to one owner.
    GameObject& ground = Ground(0);
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& owner = world->CreateObject("Bubble");
    owner.transform().SetPosition({0, 2, 0});
    auto& ownerLog = owner.AddComponent<ContactLog>();
    GameObject& centre = world->CreateObject("Centre", &owner);
    centre.AddComponent<Rigidbody2D>();
    centre.AddComponent<CircleCollider2D>(0.1f).SetEventTarget(&owner);
    constexpr int kPoints = 8;
    std::vector<GameObject*> points;
    for (int i = 0; i < kPoints; ++i) {
        GameObject& p = world->CreateObject("Point", &owner);
        const float angle = i * 2 * kPi / kPoints;
        p.transform().SetLocalPosition({0.6f * std::cos(angle), 0.6f * std::sin(angle), 0});
        p.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
        p.AddComponent<CircleCollider2D>(0.12f).SetEventTarget(&owner);
        p.AddComponent<SpringJoint2D>(centre.GetComponent<Rigidbody2D>()).SetFrequency(4);
        points.push_back(&p);
    }
    for (int i = 0; i < kPoints; ++i)
        points[size_t(i)]
            ->AddComponent<SpringJoint2D>(points[size_t((i + 1) % kPoints)]->GetComponent<Rigidbody2D>())
            .SetFrequency(4);
    Seconds(3);
    EXPECT_GE(ownerLog.Count("collision-enter", "Ground"), 1);
    EXPECT_EQ(ownerLog.Count("collision-enter", "Point"), 0) << "its own points touch without a call";
    EXPECT_EQ(ownerLog.Count("collision-enter", "Bubble"), 0);
    EXPECT_GE(groundLog.Count("collision-enter", "Bubble"), 1) << "the ground sees the owner";
    EXPECT_EQ(groundLog.Count("collision-enter", "Point"), 0);
    // The ring rests on the ground, whole.
    EXPECT_NEAR(centre.transform().position().x, 0, 0.05f);
    EXPECT_GT(centre.transform().position().y, 0.3f);
    EXPECT_LT(centre.transform().position().y, 0.9f);
}

}  // namespace
}  // namespace rv
