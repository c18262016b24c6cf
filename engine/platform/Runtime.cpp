#include "engine/platform/Runtime.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/platform/FrameTimeRecord.h"
#include "engine/platform/StopSignals.h"

namespace rv {
namespace {
bool gQuit = false;

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;  // kilobytes on Linux
}

// The process's own CPU time (user and system, every thread: the mixer's too), in seconds.
double CpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
}  // namespace

void RequestQuit() { gQuit = true; }

int Run(World& world, const RunOptions& options, const RunHooks& hooks, RunFigures* figuresOut) {
    using Clock = std::chrono::steady_clock;
    gQuit = false;
    // Before the backend starts, so the platform library leaves these signals to us.
    stopsignals::Install();
    std::unique_ptr<Backend> backend = MakeBackend(options);
    if (!backend) {
        stopsignals::Uninstall();
        return 1;
    }

    FrameTimeRecord frameUs;
    const auto wallStart = Clock::now();
    auto last = wallStart;
    long frames = 0;
    const float headlessDt = 1.0f / 60.0f;
    Clock::time_point nextDeadline{};

    while (!gQuit && !stopsignals::Requested() && (options.frames < 0 || frames < options.frames)) {
        const auto frameStart = Clock::now();
        float dt = headlessDt;
        if (!options.headless) {
            dt = std::chrono::duration<float>(frameStart - last).count();
            if (frames == 0) dt = headlessDt;
        }
        last = frameStart;

        Input::BeginFrame(dt);
        if (!backend->PollEvents(world)) break;
        if (hooks.beforeFrame) hooks.beforeFrame();
        world.Step(dt);
        const bool lastFrame = options.frames >= 0 && frames + 1 >= options.frames;
        backend->Draw(world, lastFrame);
        // A frame's work ends when it is on screen: the software renderer does much of its drawing
        // inside the present.
        backend->Present();
        frameUs.Add(std::chrono::duration<float, std::micro>(Clock::now() - frameStart).count());
        ++frames;
        // The moment the player first sees the game: start-up time is measured up to this line.
        if (frames == 1) RV_LOG_INFO("PLATFORM", "first frame presented");

        if (!options.headless && Time::TargetFrameRate() > 0) {
            // Frame deadlines follow each other at the exact period, so the time a sleep oversleeps
            // is taken from the next frame's wait (waking from each frame's start instead lost about
            // two frames a second). A frame that ran long starts the count afresh.
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / Time::TargetFrameRate()));
            nextDeadline = frames == 1 ? frameStart + period : nextDeadline + period;
            const auto now = Clock::now();
            if (nextDeadline < now - period) nextDeadline = now;
            std::this_thread::sleep_until(nextDeadline);
        }
    }

    if (const int sig = stopsignals::Requested())
        RV_LOG_INFO("PLATFORM", "signal %d: stopping after frame %ld", sig, frames);
    if (!options.screenshot.empty()) backend->SaveScreenshot(world, options.screenshot);
    // Read while the services are still open: asking a closed store for a figure would open it again.
    const std::string extra = options.stats && hooks.extraStats ? hooks.extraStats() : std::string();
    if (hooks.atExit) hooks.atExit();

    RunFigures f;
    f.frames = frames;
    f.gameSeconds = Time::TimeSinceStart();
    f.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    f.frameUsP50 = frameUs.Percentile(0.5);
    f.frameUsP99 = frameUs.Percentile(0.99);
    f.frameUsMax = frameUs.Max();
    f.cpuSeconds = CpuSeconds();
    f.peakRssKb = PeakRssKb();
    if (figuresOut) *figuresOut = f;

    if (options.stats) {
        std::printf(
            "{\"stats\":true,\"frames\":%ld,\"game_seconds\":%.3f,\"wall_seconds\":%.3f,\"frames_per_second\":%.1f,"
            "\"frame_us_p50\":%.1f,\"frame_us_p99\":%.1f,\"frame_us_max\":%.1f,\"cpu_seconds\":%.3f%s,"
            "\"peak_rss_kb\":%ld}\n",
            f.frames, f.gameSeconds, f.wallSeconds, f.wallSeconds > 0 ? double(f.frames) / f.wallSeconds : 0.0,
            f.frameUsP50, f.frameUsP99, f.frameUsMax, f.cpuSeconds, extra.c_str(), f.peakRssKb);
        std::fflush(stdout);
    }
    backend.reset();
    stopsignals::Uninstall();
    return 0;
}

}  // namespace rv
