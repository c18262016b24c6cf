// The soft body: built at its object's start at the scale and gravity set by then, its points
// carry its tag and layer and report to it, it squashes on landing and recovers, never tunnels or
// blows up at any size, and goes with its object.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/SoftBody2D.h"
#include "engine/render/Texture.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace rv {
namespace {

using test::ContactLog;

class SoftBodies : public test::PhysicsTest {
protected:
    // A round sprite one unit wide: the body's width is its object's scale.
    SpritePtr Ball() { return Sprite::CreateSized(Texture::Solid(2, 2, 0xffffffff), {1, 1}); }

    // An inactive template with the soft body, as a spawner holds it.
    GameObject& Template(const char* name = "Bubble") {
        GameObject& t = world->CreateObject(name);
        t.SetActive(false);
        t.SetTag("lobster");
        t.SetLayer(5);
        t.AddComponent<SoftBody2D>(Ball());
        t.AddComponent<MeshRenderer>();
        return t;
    }

    // A copy at (x, y), `width` wide, with its gravity scale: what a spawner does in one frame.
    GameObject& Spawn(GameObject& templ, float x, float y, float width, float gravity = 1) {
        GameObject& b = world->Instantiate(templ);
        b.transform().SetPosition({x, y, 0});
        b.transform().SetLocalScale({width, width, 1});
        b.GetComponent<SoftBody2D>()->SetGravityScale(gravity);
        b.SetActive(true);
        return b;
    }

    // Lowest point of the ring, world units.
    static float Bottom(const SoftBody2D& s) {
        float lo = 1e9f;
        for (int i = 0; i < s.PointCount(); ++i) lo = std::min(lo, s.Point(i)->transform().position().y);
        return lo;
    }
};

TEST_F(SoftBodies, BuiltAtStartWithTheScaleAndGravityItWasGivenThatFrame) {
    GameObject& templ = Template();
    EXPECT_FALSE(templ.GetComponent<SoftBody2D>()->IsBuilt()) << "a template has no bodies";
    GameObject& b = Spawn(templ, 0, 5, 4, 0.5f);
    Frames(1);
    auto* soft = b.GetComponent<SoftBody2D>();
    ASSERT_TRUE(soft->IsBuilt());
    EXPECT_EQ(soft->PointCount(), 16);
    for (int i = 0; i < soft->PointCount(); ++i) {
        GameObject* p = soft->Point(i);
        EXPECT_EQ(p->tag(), "lobster");
        EXPECT_EQ(p->layer(), 5);
        EXPECT_EQ(p->GetComponent<SoftBodyPoint>()->softBody.Get(), soft) << "a point knows its body";
        EXPECT_FLOAT_EQ(p->GetComponent<Rigidbody2D>()->gravityScale(), 0.5f);
        // On the ring, just inside the drawing's edge: four units wide.
        EXPECT_NEAR(Vec2::Distance(p->transform().position().xy(), {0, 5}), 2 - 0.12f * 2, 0.05f);
    }
    // Half the world's gravity: after one second it has fallen about 9.81 / 4 units.
    Seconds(1);
    EXPECT_NEAR(b.transform().position().y, 5 - 9.81f / 4, 0.3f) << "the object follows its bodies";
    EXPECT_NEAR(b.transform().position().x, 0, 1e-3f);
    const MeshRenderer* mesh = b.GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 33u) << "a centre and a smooth rim";
    // The drawing is laid over the ring as a disc: its centre in the middle, the rim at the points'
    // angles and halfway between them, frame after frame.
    ASSERT_EQ(mesh->uvs.size(), 33u);
    EXPECT_EQ(mesh->uvs[0], Vec2(0.5f, 0.5f));
    for (int k = 0; k < 32; ++k) {
        const float a = float(k) * kPi / 16;
        EXPECT_NEAR(mesh->uvs[size_t(k + 1)].x, 0.5f + 0.5f * std::cos(a), 1e-5f) << k;
        EXPECT_NEAR(mesh->uvs[size_t(k + 1)].y, 0.5f + 0.5f * std::sin(a), 1e-5f) << k;
    }
}

TEST_F(SoftBodies, SquashesOnLandingAndComesBackRound) {
    Ground(0);
    GameObject& b = Spawn(Template(), 0, 6, 3);
    auto* soft = b.GetComponent<SoftBody2D>();
    float flattest = 1;
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        flattest = std::min(flattest, soft->Aspect());
    }
    EXPECT_LT(flattest, 0.9f) << "the landing squashes it visibly";
    Seconds(4);
    EXPECT_NEAR(soft->Aspect(), 1, 0.12f) << "at rest it is round again (nearly: it sags a little)";
    EXPECT_NEAR(Bottom(*soft), 0.12f * 1.5f, 0.03f) << "it rests on the ground, not in it";
}

TEST_F(SoftBodies, ContactsOfEveryPointReachTheOwnerAndPointsAgainstPointsReachBoth) {
    GameObject& ground = Ground(0);
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& templ = Template();
    GameObject& a = Spawn(templ, 0, 3, 2);
    a.SetName("A");
    auto& logA = a.AddComponent<ContactLog>();
    GameObject& b = Spawn(templ, 0.3f, 6, 2);
    b.SetName("B");
    auto& logB = b.AddComponent<ContactLog>();
    // A trigger the bodies fall through: it hears of the points themselves.
    GameObject& zone = world->CreateObject("Zone");
    zone.transform().SetPosition({0, 1, 0});
    zone.AddComponent<BoxCollider2D>(Vec2{10, 0.5f}).SetIsTrigger(true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Seconds(3);
    EXPECT_GE(logA.Count("collision-enter", "Ground"), 1);
    EXPECT_GE(logA.Count("collision-enter", "B"), 1) << "B's points landing on A reach A";
    EXPECT_GE(logB.Count("collision-enter", "A"), 1) << "and reach B";
    EXPECT_EQ(logA.Count("collision-enter", "A"), 0) << "its own points say nothing to it";
    EXPECT_GE(groundLog.Count("collision-enter", "A"), 1);
    EXPECT_GE(zoneLog.Count("trigger-enter", "APoint"), 1) << "a point entering a trigger reaches the trigger";
    EXPECT_GE(logA.Count("trigger-enter", "Zone"), 1);
}

TEST_F(SoftBodies, NeverTunnelsOrBlowsUpAtAnySizeGravityOrLongFrame) {
    // A thin sloped slab scrolled by its velocity, as the waves are; bodies from a tiny one to one
    // a whole screen wide, under the strongest gravity of play, through frames of a third of a second.
    GameObject& slab = world->CreateObject("Slab");
    slab.transform().SetPosition({0, 0, 0});
    slab.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic).SetVelocity({-2.1f, 0});
    slab.AddComponent<PolygonCollider2D>(std::vector<Vec2>{{-40, -0.5f}, {40, -0.5f}, {40, 0}, {0, 0.6f}, {-40, 0}});
    GameObject& templ = Template();
    struct Case {
        float width, gravity, frame;
    };
    const Case cases[] = {{2.4f, 1.0f, 1 / 60.0f}, {4.8f, 0.7f, 1 / 3.0f},   {6.4f, 0.4f, 1 / 60.0f},
                          {9.6f, 0.2f, 1 / 3.0f},  {19.2f, 0.2f, 1 / 60.0f}, {2.4f, 1.0f, 1 / 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", gravity " << c.gravity << ", frame " << c.frame);
        slab.transform().SetPosition({20, 0, 0});
        GameObject& b = Spawn(templ, 0, 11 + c.width / 2, c.width, c.gravity);
        Frames(1);
        auto* soft = b.GetComponent<SoftBody2D>();
        const int frames = int(6 / c.frame);
        float lowest = 1e9f;
        for (int f = 0; f < frames; ++f) {
            Frames(1, c.frame);
            lowest = std::min(lowest, Bottom(*soft));
        }
        EXPECT_GT(lowest, -0.5f) << "no point went through the slab";
        const Vec2 v = soft->Velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_LT(v.Length(), 20) << "no energy from nowhere";
        EXPECT_GT(soft->Aspect(), 0.5f) << "it keeps its shape";
        EXPECT_LT(soft->Aspect(), 1.5f);
        Destroy(b);
        Frames(1);
    }
}

TEST_F(SoftBodies, ItsBodiesGoWithItsObject) {
    GameObject& b = Spawn(Template(), 0, 5, 2);
    Frames(2);
    const int bodies = PhysicsWorld::Get().BodyCount();
    EXPECT_EQ(bodies, 17);
    b.SetActive(false);
    Frames(1);
    EXPECT_FALSE(b.GetComponent<SoftBody2D>()->Point(0)->activeSelf()) << "switched off with it";
    b.SetActive(true);
    Destroy(b);
    Frames(1);
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 0);
    EXPECT_EQ(world->ObjectCount(), 1u) << "only the template is left";
}

}  // namespace
}  // namespace rv
