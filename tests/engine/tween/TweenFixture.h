#pragma once
// A world with the tween system installed; frames of 1/64 s, so tween times add up exactly.
#include <cmath>

#include "engine/tween/Tween.h"
#include "tests/support/Fixtures.h"

namespace rv::test {

class TweenTest : public WorldTest {
public:
    static constexpr float kStep = 1.0f / 64;

protected:
    void SetUp() override {
        WorldTest::SetUp();
        tween::KillAll();
        world->AddSystem(&tweens);
    }
    void TearDown() override {
        tween::KillAll();
        WorldTest::TearDown();
    }
    /// Runs whole frames of kStep adding up to `seconds`.
    void Run(float seconds) { Frames(int(std::lround(seconds / kStep)), kStep); }

    TweenSystem tweens;
};

}  // namespace rv::test
