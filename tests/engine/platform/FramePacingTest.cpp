// The steady-rate figures: frames, their span and the late ones since a fresh start, from the gaps
// between frames' starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/Runtime.h"

namespace rv {
namespace {

constexpr double kPeriod = 1.0 / 60;

TEST(FramePacing, CountsFramesThatMissedARefresh) {
    struct Case {
        const char* what;
        std::vector<double> gaps;  // in periods, between one frame's start and the next
        long late;
    };
    const Case cases[] = {
        {"steady", std::vector<double>(120, 1.0), 0},
        {"jitter within half a period", {1.0, 1.4, 0.6, 1.49, 0.51, 1.0}, 0},
        {"one refresh missed", {1.0, 2.0, 1.0}, 1},
        {"just over the line", {1.51, 1.0}, 1},
        {"a long stall counts once", {1.0, 30.0, 1.0}, 1},
        {"catching up after a late frame", {1.0, 1.9, 0.1, 1.0, 1.6}, 2},
        {"a fast display, capped", {0.5, 0.5, 0.5, 0.5}, 0},
    };
    for (const Case& c : cases) {
        FramePacing p;
        p.Restart(0);
        double t = 0, longest = 0;
        p.FrameBegan(t, kPeriod);
        for (double g : c.gaps) {
            t += g * kPeriod;
            longest = std::max(longest, g * kPeriod);
            p.FrameBegan(t, kPeriod);
        }
        EXPECT_EQ(p.Late(), c.late) << c.what;
        EXPECT_EQ(p.Frames(), long(c.gaps.size()) + 1) << c.what;
        EXPECT_NEAR(p.LongestGap(), longest, 1e-12) << c.what;
    }
}

TEST(FramePacing, AFreshStartForgetsWhatCameBeforeButMeasuresFromTheLastFrame) {
    FramePacing p;
    p.Restart(0);
    p.FrameBegan(0.0, kPeriod);
    p.FrameBegan(0.5, kPeriod);  // start-up: a long first frame
    EXPECT_EQ(p.Late(), 1);
    p.Restart(0.51);
    EXPECT_EQ(p.Frames(), 0);
    EXPECT_EQ(p.Late(), 0);
    EXPECT_EQ(p.LongestGap(), 0);
    // The first frame after the fresh start is measured from the one before it.
    p.FrameBegan(0.5 + 3 * kPeriod, kPeriod);
    p.FrameBegan(0.5 + 4 * kPeriod, kPeriod);
    EXPECT_EQ(p.Frames(), 2);
    EXPECT_EQ(p.Late(), 1);
    EXPECT_NEAR(p.Seconds(1.51), 1.0, 1e-12);
    EXPECT_EQ(p.Seconds(0.2), 0);  // a clock read before the start
    // No frame rate aimed at: nothing is late.
    p.FrameBegan(10.0, 0);
    EXPECT_EQ(p.Late(), 1);
}

// SIGUSR1 during a run starts the frame figures afresh at the next frame; the frame count goes on.
TEST(FramePacing, TheUserSignalStartsARunsFrameFiguresAfresh) {
    log::SetEchoToStderr(false);
    World world;
    RunOptions o;
    o.headless = true;
    o.frames = 100;
    long frame = 0;
    RunHooks hooks;
    hooks.beforeFrame = [&] {
        if (++frame == 40) std::raise(SIGUSR1);
    };
    RunFigures f;
    ASSERT_EQ(rv::Run(world, o, hooks, &f), 0);
    EXPECT_EQ(f.frames, 100);
    EXPECT_EQ(f.steadyFrames, 60);
    EXPECT_EQ(f.lateFrames, 0);  // headless frames are never late
    EXPECT_GT(f.steadySeconds, 0);
    EXPECT_LE(f.steadySeconds, f.wallSeconds);
    EXPECT_LE(f.steadyCpuSeconds, f.cpuSeconds);
    // Once the run is over the signal is the system's again: nothing is left installed.
    struct sigaction now {};
    sigaction(SIGUSR1, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace rv
