#pragma once
// A world with the physics system installed, settings at their defaults, and helpers that build
// the few bodies the physics tests need.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/Fixtures.h"

namespace rv::test {

/// Writes down every contact call its object receives, and what the world looked like then.
class ContactLog : public ComponentT<ContactLog> {
public:
    struct Entry {
        std::string what;   // "trigger-enter", "trigger-exit", "collision-enter", "collision-exit"
        std::string other;  // the other object's name
        Collision2D collision;
        bool insideStep = false;
        uint64_t frame = 0;
    };
    std::vector<Entry> entries;
    /// Switches the other object off from inside the call.
    bool deactivateOther = false;
    /// Destroys its own object from inside its first call.
    bool destroySelf = false;
    /// Switches its own object off from inside its first call (a pooled coin).
    bool deactivateSelf = false;
    /// Counts the calls where the test can read it after the object is gone.
    int* calls = nullptr;

    int Count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what;
        return n;
    }
    int Count(const std::string& what, const std::string& other) const {
        int n = 0;
        for (const Entry& e : entries) n += e.what == what && e.other == other;
        return n;
    }
    void OnTriggerEnter2D(Collider2D& other) override { Note("trigger-enter", other.gameObject(), nullptr); }
    void OnTriggerExit2D(Collider2D& other) override { Note("trigger-exit", other.gameObject(), nullptr); }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("collision-enter", *c.gameObject, &c); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("collision-exit", *c.gameObject, &c); }

private:
    void Note(const char* what, GameObject& other, const Collision2D* c);
};

/// Moves its object along x by `speed` world units per second in Update (a transform write).
class MoverX : public ComponentT<MoverX> {
public:
    explicit MoverX(float speed = 3) : speed(speed) {}
    float speed;
    void Update() override;
};

class PhysicsTest : public WorldTest {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs frames until `seconds` of game time have passed (60 frames a second).
    void Seconds(float seconds);
    /// A static ground box whose top is at y = top, 40 units wide.
    GameObject& Ground(float top = 0, std::string name = "Ground");
    /// A dynamic 1 x 1 box centred at (x, y).
    GameObject& Box(float x, float y, std::string name = "Box");
    PhysicsSystem physics;
};

}  // namespace rv::test
