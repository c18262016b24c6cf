// Single tweens: curves, start values, loops, time scale, several tweens on one property, kills, shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

namespace rv {
namespace {

using test::TweenTest;

constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InSine,       Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,    Ease::OutQuart,     Ease::InOutQuart, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,  Ease::InBack,       Ease::OutBack,    Ease::InOutBack, Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce, Ease::InOutBounce,
};

TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(int(e));
        EXPECT_EQ(EaseValue(e, 0), 0.0f);
        EXPECT_EQ(EaseValue(e, 1), 1.0f);
        // Out of range is held at the ends.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // No curve jumps: neighbouring samples stay close (Elastic swings the most).
        for (int i = 0; i < 200; ++i)
            EXPECT_LT(std::fabs(EaseValue(e, (i + 1) / 200.0f) - EaseValue(e, i / 200.0f)), 0.12f) << i;
    }
}

TEST(TweenEase, KnownValues) {
    struct Case {
        Ease ease;
        float t, value;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutSine, 1.0f / 3, 0.5f},  {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutBounce, 1 / 2.75f, 1.0f},
        {Ease::InOutExpo, 0.5f, 0.5f},    {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-5f) << int(c.ease) << " at " << c.t;
    // The easy families never turn back; Back overshoots past the end and dips before the start.
    for (Ease e : {Ease::InSine, Ease::OutQuad, Ease::InOutCubic, Ease::OutQuart, Ease::InExpo, Ease::OutExpo})
        for (int i = 0; i < 100; ++i) EXPECT_LE(EaseValue(e, i / 100.0f), EaseValue(e, (i + 1) / 100.0f));
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
}

TEST_F(TweenTest, MoveEasesOutQuadByDefaultAndLandsExactly) {
    GameObject& go = world->CreateObject("coin");
    int completed = 0;
    Tween t = tween::MoveX(go, 8, 1).OnComplete([&] { ++completed; });
    Run(0.5f);
    EXPECT_FLOAT_EQ(go.transform().position().x, 6.0f);  // 0.75 of the way at half time
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    Run(0.5f);
    EXPECT_EQ(go.transform().position().x, 8.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());  // auto-killed
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenFirstRunsAfterItsDelay) {
    GameObject& go = world->CreateObject("panel");
    int started = 0;
    tween::LocalMoveX(go, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++started; });
    Run(0.25f);
    go.transform().SetLocalPosition({4, 1, 0});  // moved by someone else while the tween waits
    Run(0.25f);
    EXPECT_EQ(go.transform().localPosition().x, 4.0f);  // untouched during the delay
    EXPECT_EQ(started, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(go.transform().localPosition().x, 7.0f);  // halfway from 4 to 10
    EXPECT_EQ(go.transform().localPosition().y, 1.0f);        // the other axis kept
}

TEST_F(TweenTest, RelativeEndsAnOffsetFromTheStart) {
    GameObject& go = world->CreateObject("hopper");
    go.transform().SetPosition({1, 2, 0});
    tween::MoveY(go, 3, 0.5f).SetRelative();
    Run(0.5f);
    EXPECT_EQ(go.transform().position(), Vec3(1, 5, 0));
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float at125, atEnd;  // value at 1.25 s and after two loops of 0 -> 10 (linear, 1 s each)
    } cases[] = {{LoopType::Restart, 2.5f, 10}, {LoopType::Yoyo, 7.5f, 0}, {LoopType::Incremental, 12.5f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        float v = -1;
        int steps = 0, completes = 0;
        tween::Float(0, 10, 1, [&](float x) { v = x; })
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Run(1.25f);
        EXPECT_FLOAT_EQ(v, c.at125);
        EXPECT_EQ(steps, 1);
        Run(1.0f);
        EXPECT_FLOAT_EQ(v, c.atEnd);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopKeepsRunning) {
    GameObject& go = world->CreateObject("bubble");
    int loops = 0;
    Tween t = tween::Scale(go, 1.5f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++loops; });
    Run(10);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(loops, 20);
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.0f);  // an even number of yoyo halves: back at the start
    EXPECT_EQ(go.transform().localScale().z, 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    GameObject& scaled = world->CreateObject("road");
    GameObject& real = world->CreateObject("pausePanel");
    tween::MoveX(scaled, 5, 1);
    tween::MoveX(real, 5, 1).SetUnscaled();
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_EQ(scaled.transform().position().x, 0.0f);
    EXPECT_EQ(real.transform().position().x, 5.0f);
    // A frozen tween writes nothing, so what the game sets under the pause stays.
    GameObject& held = world->CreateObject("hopper");
    int updates = 0;
    tween::MoveY(held, 3, 1).OnUpdate([&] { ++updates; });
    Time::SetTimeScale(1);
    Run(0.5f);
    Time::SetTimeScale(0);
    const int updatesAtPause = updates;
    held.transform().SetPosition({0, -1, 0});
    Run(0.5f);
    EXPECT_EQ(held.transform().position().y, -1.0f);
    EXPECT_EQ(updates, updatesAtPause);
    Time::SetTimeScale(1);
    Run(1);
    EXPECT_EQ(scaled.transform().position().x, 5.0f);
    EXPECT_EQ(held.transform().position().y, 3.0f);
}

TEST_F(TweenTest, LaterTweenOnOnePropertyWinsEachFrame) {
    GameObject& go = world->CreateObject("score");
    Tween a = tween::MoveX(go, 10, 1).SetEase(Ease::Linear);
    Tween b = tween::MoveX(go, -10, 1).SetEase(Ease::Linear);
    for (int i = 0; i < 32; ++i) {
        Run(kStep);
        EXPECT_LT(go.transform().position().x, 0.0f) << i;
    }
    b.Kill();
    EXPECT_TRUE(a.IsPlaying());
    Run(kStep);
    EXPECT_FLOAT_EQ(go.transform().position().x, 10.0f * 33 / 64);  // the first one still runs its own course
    Run(1);
    EXPECT_EQ(go.transform().position().x, 10.0f);
}

TEST_F(TweenTest, RotateTakesTheShortWayUnlessRelative) {
    GameObject& go = world->CreateObject("wheel");
    go.transform().SetRotation(350);
    tween::Rotate(go, 10, 1).SetEase(Ease::Linear);
    Run(0.5f);
    const float r = go.transform().rotation();
    EXPECT_LT(std::min(r, 360 - r), 1e-3f);  // through 0, not back through 180
    Run(0.5f);
    EXPECT_NEAR(go.transform().rotation(), 10.0f, 1e-4f);

    // A relative turn goes the whole way, several turns included (a gift wheel's spin).
    GameObject& wheel = world->CreateObject("giftWheel");
    int turnsSeen = 0;
    float last = 0;
    tween::LocalRotate(wheel, -720 - 90, 1).SetRelative().SetEase(Ease::Linear).OnUpdate([&] {
        const float now = wheel.transform().localRotation();
        if (now > last + 180) ++turnsSeen;  // wrapped from near 0 to near 360 going clockwise
        last = now;
    });
    Run(1);
    EXPECT_NEAR(wheel.transform().localRotation(), 270.0f, 1e-3f);
    EXPECT_EQ(turnsSeen, 3);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutCompleting) {
    GameObject& go = world->CreateObject("banner");
    int completed = 0, killed = 0;
    Tween t = tween::MoveX(go, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Run(0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Run(1);
    EXPECT_FLOAT_EQ(go.transform().position().x, 5.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    t.Kill();  // a second kill on a dead handle does nothing
    EXPECT_EQ(killed, 1);

    // Kill with complete jumps to the end and reports completion.
    Tween u = tween::MoveY(go, 4, 1).OnComplete([&] { ++completed; });
    Run(0.25f);
    u.Kill(true);
    EXPECT_EQ(go.transform().position().y, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, OldHandleNeverReachesTheTweenThatReusesItsSlot) {
    Tween first = tween::Delay(1);
    first.Kill();
    Run(kStep);  // the slot is freed at the end of the update
    int done = 0;
    Tween second = tween::Delay(0.5f, [&] { ++done; });
    ASSERT_EQ(second.Id(), first.Id());  // same slot, new generation
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(first == second);
    first.Kill();
    first.Complete();
    EXPECT_TRUE(second.IsPlaying());
    Run(0.5f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, PausePlayCompleteAndGoto) {
    float v = 0;
    int completed = 0;
    Tween t = tween::Float(0, 8, 1, [&](float x) { v = x; }).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] {
        ++completed;
    });
    Run(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 2);
    t.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(v, 4);
    t.Goto(0.75f);
    EXPECT_FLOAT_EQ(v, 6);
    EXPECT_FALSE(t.IsPlaying());  // Goto pauses unless told to play
    t.Complete();
    EXPECT_EQ(v, 8);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept
}

TEST_F(TweenTest, CustomCurveAndColourAndVectors) {
    Color c = Color::White();
    tween::To([&] { return c; }, [&](Color x) { c = x; }, Color(0, 0, 0, 0), 1).SetEase([](float t) {
        return t * t * t;
    });
    Vec2 v2{};
    tween::To([&] { return v2; }, [&](Vec2 x) { v2 = x; }, Vec2(2, 4), 1).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_FLOAT_EQ(c.a, 1 - 0.125f);
    EXPECT_FLOAT_EQ(c.r, 1 - 0.125f);
    EXPECT_EQ(v2, Vec2(1, 2));
}

// --- Shakes -------------------------------------------------------------------------------------

// A seeded one-second camera shake, sampled every frame.
std::vector<Vec3> ShakeRun(World& w, bool snapping, bool fadeOut) {
    random::Seed(7);
    GameObject& go = w.CreateObject("camera");
    go.transform().SetLocalPosition({3, 4, -10});
    tween::ShakePosition(go, 1, {1, 0.5f, 0}, 10, 90, snapping, fadeOut);
    std::vector<Vec3> path;
    for (int i = 0; i < 64; ++i) {
        w.Step(test::TweenTest::kStep);
        path.push_back(go.transform().localPosition());
    }
    return path;
}

class TweenShake : public TweenTest {};

TEST_F(TweenShake, ShakesWithinItsStrengthAndReturnsToItsStart) {
    const std::vector<Vec3> path = ShakeRun(*world, false, true);
    float maxEarly = 0, maxLate = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const Vec3 d = path[i] - Vec3(3, 4, -10);
        EXPECT_LE(std::fabs(d.x), 1.0f + 1e-4f) << i;
        EXPECT_LE(std::fabs(d.y), 0.5f + 1e-4f) << i;
        EXPECT_EQ(d.z, 0.0f);
        if (i < 16) maxEarly = std::max(maxEarly, d.Length());
        if (i >= 48 && i < 63) maxLate = std::max(maxLate, d.Length());
    }
    EXPECT_GT(maxEarly, 0.3f);            // it does shake
    EXPECT_LT(maxLate, maxEarly * 0.5f);  // and dies down towards the end
    EXPECT_EQ(path.back(), Vec3(3, 4, -10));
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenShake, SeededRunsShakeTheSameWay) {
    const std::vector<Vec3> a = ShakeRun(*world, false, false);
    const std::vector<Vec3> b = ShakeRun(*world, false, false);
    EXPECT_EQ(a, b);
}

TEST_F(TweenShake, SnappingKeepsWholeUnits) {
    const std::vector<Vec3> path = ShakeRun(*world, true, true);
    bool moved = false;
    for (const Vec3& p : path) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        moved = moved || !(p == Vec3(3, 4, -10));
    }
    EXPECT_TRUE(moved);
}

TEST_F(TweenShake, RotationShakeAndPunchSettleBack) {
    GameObject& go = world->CreateObject("coinIcon");
    go.transform().SetLocalRotation(30);
    go.transform().SetLocalScale({2, 2, 1});
    tween::ShakeRotation(go, 0.5f, 15);
    tween::PunchScale(go, {0.5f, 0.5f, 0}, 0.5f, 8, 0.5f);
    float maxScale = 0, minScale = 10;
    for (int i = 0; i < 32; ++i) {
        Run(kStep);
        maxScale = std::max(maxScale, go.transform().localScale().x);
        minScale = std::min(minScale, go.transform().localScale().x);
    }
    EXPECT_GT(maxScale, 2.3f);
    EXPECT_LT(minScale, 2.0f);  // back past the start by the elasticity
    EXPECT_GT(minScale, 1.7f);  // but only half as far
    EXPECT_FLOAT_EQ(go.transform().localRotation(), 30);
    EXPECT_EQ(go.transform().localScale(), Vec3(2, 2, 1));
}

}  // namespace
}  // namespace rv
