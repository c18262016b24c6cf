// Particle emitters: rate and bursts, play with children, stop emitting, stop and clear, and the
// end of a cycle that does not loop.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

class ParticleSystemTest : public test::WorldTest {
protected:
    ParticleSystem& Emitter(GameObject* parent = nullptr, bool playOnAwake = false) {
        GameObject& go = world->CreateObject("emitter", parent);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.main.playOnAwake = playOnAwake;
        ps.main.startLifetime = 1.0f;
        ps.emission.rateOverTime = 60;
        return ps;
    }
};

TEST_F(ParticleSystemTest, PlayEmitsAtItsRateAndStopLetsParticlesFinish) {
    ParticleSystem& ps = Emitter();
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 0) << "not playing until told";
    ps.Play();
    Frames(30);  // half a second at 60 a second
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    EXPECT_TRUE(ps.IsPlaying());
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive()) << "the living particles finish their lives";
    const int before = ps.particleCount();
    Frames(45);  // a second after the first ones were born: those are gone, the later ones live
    EXPECT_LT(ps.particleCount(), before);
    EXPECT_GT(ps.particleCount(), 0);
    Frames(30);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, StopAndClearEmptiesAtOnceAndChildrenFollow) {
    ParticleSystem& parent = Emitter();
    ParticleSystem& child = Emitter(&parent.gameObject());
    parent.Play();  // with children by default
    Frames(20);
    EXPECT_GT(parent.particleCount(), 0);
    EXPECT_GT(child.particleCount(), 0);
    parent.StopAndClear();
    EXPECT_EQ(parent.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 0);
    Frames(5);
    EXPECT_EQ(child.particleCount(), 0) << "stopped, not only cleared";

    parent.Play(false);
    Frames(10);
    EXPECT_GT(parent.particleCount(), 0);
    EXPECT_EQ(child.particleCount(), 0) << "played without children";
    parent.Stop(false);
    child.Play();
    Frames(10);
    parent.Clear();  // clears the children too but keeps the child emitting
    EXPECT_EQ(child.particleCount(), 0);
    Frames(10);
    EXPECT_GT(child.particleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstOnceWithoutLoopingThenStops) {
    ParticleSystem& ps = Emitter();
    ps.main.looping = false;
    ps.main.duration = 0.2f;
    ps.emission.rateOverTime = 0;
    ps.emission.burstCount = 25;
    ps.main.maxParticles = 20;
    ps.main.gravity = {0, -10};
    ps.main.startSpeed = 0;
    ps.gameObject().transform().SetPosition({0, 5, 0});
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 20) << "capped at maxParticles";
    Frames(20);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying()) << "still playing while its particles live";
    for (const auto& p : ps.particles()) EXPECT_LT(p.position.y, 5) << "gravity pulls them down";
    const Rect b = ps.GetBounds();
    EXPECT_LT(b.y, 5);
    Frames(50);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenActivated) {
    GameObject& holder = world->CreateObject("holder");
    holder.SetActive(false);
    ParticleSystem& ps = Emitter(&holder, true);
    Frames(5);
    EXPECT_FALSE(ps.IsPlaying());
    holder.SetActive(true);
    Frames(5);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_GT(ps.particleCount(), 0);
}

}  // namespace
}  // namespace rv
