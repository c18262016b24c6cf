// Sequences: timeline placement, callbacks, loops on scaled and real time, kills and restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/engine/tween/TweenFixture.h"

namespace rv {
namespace {

class TweenSequence : public test::TweenTest {};

TEST_F(TweenSequence, AppendJoinInsertIntervalAndCallbackLandOnTheirTimes) {
    GameObject& go = world->CreateObject("retryPanel");
    float fade = 0;
    std::vector<std::string> log;
    Sequence s = tween::NewSequence();
    s.Append(tween::MoveX(go, 4, 1).SetEase(Ease::Linear))
        .Join(tween::MoveY(go, 2, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("shown x=" + std::to_string(int(go.transform().position().x))); })
        .Insert(0.25f, tween::Float(0, 1, 0.5f, [&](float v) { fade = v; }).SetEase(Ease::Linear))
        .OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);

    Run(0.25f);
    EXPECT_EQ(fade, 0.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(go.transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(go.transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(fade, 0.5f);
    Run(0.5f);
    EXPECT_EQ(go.transform().position().x, 4.0f);
    EXPECT_EQ(fade, 1.0f);
    EXPECT_TRUE(log.empty());  // the wait is still running
    Run(0.5f - test::TweenTest::kStep);
    EXPECT_TRUE(log.empty());
    Run(test::TweenTest::kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"shown x=4", "done"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenSequence, PrependShiftsWhatIsThere) {
    float a = 0, b = 0;
    Sequence s = tween::NewSequence();
    s.Append(tween::Float(0, 1, 1, [&](float v) { a = v; }).SetEase(Ease::Linear))
        .Prepend(tween::Float(0, 1, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear))
        .PrependInterval(0.25f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 0.0f);
    Run(0.75f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(TweenSequence, DelaySequenceCallsOnceAtItsTime) {
    int calls = 0;
    float calledAt = -1;
    tween::NewSequence().AppendInterval(1).AppendCallback([&] {
        ++calls;
        calledAt = float(Time::TimeSinceStart());
    });
    tween::Delay(0.5f, [&] { ++calls; });
    Run(0.5f);
    EXPECT_EQ(calls, 1);
    Run(1);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(calledAt, 1.0f);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenSequence, LoopsRewindTheirTweensAndCallAgainEachLoop) {
    GameObject& go = world->CreateObject("bubble");
    int atStart = 0, atEnd = 0;
    Sequence s = tween::NewSequence();
    s.AppendCallback([&] { ++atStart; })
        .Append(tween::MoveX(go, 4, 1).SetEase(Ease::Linear))
        .Append(tween::MoveY(go, 2, 1).SetEase(Ease::Linear))
        .AppendCallback([&] { ++atEnd; })
        .SetLoops(3);
    Run(1.75f);
    EXPECT_EQ(go.transform().position().x, 4.0f);
    EXPECT_FLOAT_EQ(go.transform().position().y, 1.5f);
    EXPECT_EQ(atEnd, 0);
    Run(0.5f);
    EXPECT_EQ(atEnd, 1);
    // The new loop starts from everything at its start, y included although its tween comes later.
    EXPECT_FLOAT_EQ(go.transform().position().x, 1.0f);
    EXPECT_EQ(go.transform().position().y, 0.0f);
    EXPECT_EQ(atStart, 2);
    Run(3.75f);
    EXPECT_EQ(atStart, 3);
    EXPECT_EQ(atEnd, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, YoyoPlaysTheTimelineBack) {
    GameObject& go = world->CreateObject("arrow");
    Sequence s = tween::NewSequence();
    s.Append(tween::MoveX(go, 4, 1).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    Run(1.25f);
    EXPECT_FLOAT_EQ(go.transform().position().x, 3.0f);
    Run(0.75f);
    EXPECT_EQ(go.transform().position().x, 0.0f);
}

TEST_F(TweenSequence, ScaledAndUnscaledLoopsUnderTimeScaleZero) {
    // A paused game: the scaled blink waits, the pause menu's real-time one keeps going.
    int scaledCalls = 0, realCalls = 0;
    float scaledAlpha = 0, realAlpha = 0;
    auto blink = [](int& calls, float& alpha) {
        Sequence s = tween::NewSequence();
        s.Append(tween::Float(0, 1, 0.25f, [&alpha](float v) { alpha = v; }))
            .AppendInterval(0.25f)
            .AppendCallback([&calls] { ++calls; })
            .SetLoops(-1);
        return s;
    };
    Sequence scaled = blink(scaledCalls, scaledAlpha);
    Sequence real = blink(realCalls, realAlpha).SetUnscaled();
    Time::SetTimeScale(0);
    Run(2);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(scaledAlpha, 0.0f);
    EXPECT_EQ(realCalls, 4);
    Time::SetTimeScale(1);
    Run(1);
    EXPECT_EQ(scaledCalls, 2);
    EXPECT_EQ(realCalls, 6);
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_TRUE(real.IsPlaying());
}

TEST_F(TweenSequence, KillStopsTheTimelineWhereItStands) {
    GameObject& go = world->CreateObject("toast");
    int called = 0, completed = 0;
    Sequence s = tween::NewSequence();
    s.Append(tween::MoveX(go, 4, 1).SetEase(Ease::Linear))
        .AppendCallback([&] { ++called; })
        .Append(tween::MoveY(go, 4, 1))
        .OnComplete([&] { ++completed; });
    Run(0.5f);
    s.Kill();
    Run(2);
    EXPECT_EQ(go.transform().position(), Vec3(2, 0, 0));
    EXPECT_EQ(called, 0);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tween::ActiveCount(), 0);

    // Killing with complete runs what is left and lands on the end.
    Sequence t = tween::NewSequence();
    t.Append(tween::MoveX(go, 8, 1)).AppendCallback([&] { ++called; }).Append(tween::MoveY(go, 8, 1)).OnComplete([&] {
        ++completed;
    });
    Run(0.5f);
    t.Kill(true);
    EXPECT_EQ(go.transform().position(), Vec3(8, 8, 0));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSequence, KeptSequenceRestartsAfterCompleting) {
    // The "new best" banner: fades in, grows, is kept and shown again on the next record.
    GameObject& go = world->CreateObject("newBest");
    float alpha = 0;
    int completed = 0;
    Sequence s = tween::NewSequence();
    s.Append(tween::ObjectFloat(
                 go, [&] { return alpha; }, [&](float a) { alpha = a; }, 1, 0.5f))
        .Append(tween::Scale(go, 2, 0.5f))
        .SetAutoKill(false)
        .OnComplete([&] { ++completed; });
    Run(1.5f);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_TRUE(s.IsActive());
    EXPECT_EQ(tween::ActiveCount(), 1);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(go.transform().localScale().x, 2.0f);
    EXPECT_EQ(completed, 1);

    s.Restart();
    EXPECT_EQ(alpha, 0.0f);  // put back to its start at once
    EXPECT_EQ(go.transform().localScale().x, 1.0f);
    EXPECT_TRUE(s.IsPlaying());
    Run(0.25f);
    EXPECT_FLOAT_EQ(alpha, 0.75f);
    Run(0.75f);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(go.transform().localScale(), Vec3(2, 2, 1));
    EXPECT_EQ(completed, 2);

    // Restart in the middle of a run starts over too.
    s.Restart();
    Run(0.75f);
    s.Restart();
    Run(0.25f);
    EXPECT_FLOAT_EQ(alpha, 0.75f);
    EXPECT_EQ(go.transform().localScale().x, 1.0f);
}

TEST_F(TweenSequence, StartedSequenceTakesNothingMore) {
    float a = 0;
    Sequence s = tween::NewSequence();
    s.Append(tween::Float(0, 1, 1, [&](float v) { a = v; }));
    Run(0.25f);
    Tween late = tween::Delay(0.1f);
    s.Append(late);  // refused with a log line; the tween runs on its own
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Run(0.25f);
    EXPECT_FALSE(late.IsActive());
    // A tween can be in one sequence only.
    Tween shared = tween::Delay(1);
    Sequence x = tween::NewSequence();
    Sequence y = tween::NewSequence();
    x.Append(shared);
    y.Append(shared);
    EXPECT_FLOAT_EQ(y.Duration(), 0.0f);
}

TEST_F(TweenSequence, EasedTimelineAndNestedSequence) {
    float v = 0;
    int inner = 0;
    Sequence in = tween::NewSequence();
    in.Append(tween::Float(0, 1, 1, [&](float x) { v = x; }).SetEase(Ease::Linear)).AppendCallback([&] { ++inner; });
    Sequence out = tween::NewSequence();
    out.AppendInterval(1).Append(in);
    out.SetEase(Ease::InQuad);  // at half time the timeline stands at a quarter
    Run(1);
    EXPECT_EQ(v, 0.0f);
    Run(0.5f);  // 1.5 of 2 s: the timeline stands at 2 * 0.5625 = 1.125
    EXPECT_FLOAT_EQ(v, 0.125f);
    Run(0.5f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(inner, 1);
}

}  // namespace
}  // namespace rv
