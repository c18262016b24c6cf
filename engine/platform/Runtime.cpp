#include "engine/platform/Runtime.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"

namespace rv {
namespace {
bool gQuit = false;

double Percentile(std::vector<float>& v, double p) {
    if (v.empty()) return 0;
    size_t k = size_t(p * double(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

long PeakRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;  // kilobytes on Linux
}
}  // namespace

void RequestQuit() { gQuit = true; }

int Run(World& world, const RunOptions& options, const RunHooks& hooks, RunFigures* figuresOut) {
    using Clock = std::chrono::steady_clock;
    gQuit = false;
    std::unique_ptr<Backend> backend = MakeBackend(options);
    if (!backend) return 1;

    std::vector<float> frameUs;
    frameUs.reserve(options.frames > 0 ? size_t(options.frames) : 4096);
    const auto wallStart = Clock::now();
    auto last = wallStart;
    long frames = 0;
    const float headlessDt = 1.0f / 60.0f;
    Clock::time_point nextDeadline{};

    while (!gQuit && (options.frames < 0 || frames < options.frames)) {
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
        const auto workEnd = Clock::now();
        frameUs.push_back(std::chrono::duration<float, std::micro>(workEnd - frameStart).count());
        ++frames;
        backend->Present();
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

    if (!options.screenshot.empty()) backend->SaveScreenshot(world, options.screenshot);
    if (hooks.atExit) hooks.atExit();

    RunFigures f;
    f.frames = frames;
    f.gameSeconds = Time::TimeSinceStart();
    f.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    std::vector<float> sorted = frameUs;
    f.frameUsP50 = Percentile(sorted, 0.5);
    f.frameUsP99 = Percentile(sorted, 0.99);
    f.frameUsMax = sorted.empty() ? 0 : *std::max_element(sorted.begin(), sorted.end());
    f.peakRssKb = PeakRssKb();
    if (figuresOut) *figuresOut = f;

    if (options.stats) {
        std::string extra = hooks.extraStats ? hooks.extraStats() : std::string();
        std::printf(
            "{\"stats\":true,\"frames\":%ld,\"game_seconds\":%.3f,\"wall_seconds\":%.3f,\"frames_per_second\":%.1f,"
            "\"frame_us_p50\":%.1f,\"frame_us_p99\":%.1f,\"frame_us_max\":%.1f%s,\"peak_rss_kb\":%ld}\n",
            f.frames, f.gameSeconds, f.wallSeconds, f.wallSeconds > 0 ? double(f.frames) / f.wallSeconds : 0.0,
            f.frameUsP50, f.frameUsP99, f.frameUsMax, extra.c_str(), f.peakRssKb);
        std::fflush(stdout);
    }
    backend.reset();
    return 0;
}

}  // namespace rv
