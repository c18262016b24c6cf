#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Time.h"

namespace rv::test {

void ContactLog::Note(const char* what, GameObject& other, const Collision2D* c) {
    Entry e;
    e.what = what;
    e.other = other.name();
    if (c) e.collision = *c;
    e.insideStep = PhysicsWorld::Get().IsStepping();
    e.frame = Time::FrameCount();
    entries.push_back(e);
    if (calls) ++*calls;
    if (deactivateOther) other.SetActive(false);
    if (destroySelf) Destroy(gameObject());
    if (deactivateSelf) gameObject().SetActive(false);
}

void MoverX::Update() {
    Vec3 p = transform().position();
    p.x += speed * Time::DeltaTime();
    transform().SetPosition(p);
}

void PhysicsTest::SetUp() {
    WorldTest::SetUp();
    Physics2D::ResetSettings();
    world->AddSystem(&physics);
}

void PhysicsTest::TearDown() {
    world->RemoveSystem(&physics);
    WorldTest::TearDown();
    // Every body left with its object.
    EXPECT_EQ(PhysicsWorld::Get().BodyCount(), 0);
    Physics2D::ResetSettings();
}

void PhysicsTest::Seconds(float seconds) { Frames(int(seconds * 60 + 0.5f)); }

GameObject& PhysicsTest::Ground(float top, std::string name) {
    GameObject& g = world->CreateObject(std::move(name));
    g.transform().SetPosition({0, top - 0.5f, 0});
    g.AddComponent<BoxCollider2D>(Vec2{40, 1});
    return g;
}

GameObject& PhysicsTest::Box(float x, float y, std::string name) {
    GameObject& b = world->CreateObject(std::move(name));
    b.transform().SetPosition({x, y, 0});
    b.AddComponent<Rigidbody2D>();
    b.AddComponent<BoxCollider2D>();
    return b;
}

}  // namespace rv::test
