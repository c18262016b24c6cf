#include "engine/platform/Runtime.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/heap.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/platform/FramePacing.h"
#include "engine/platform/FrameTimeRecord.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace rv {
namespace {
using Clock = std::chrono::steady_clock;
bool gQuit = false;

long PeakRssKb() {
#ifdef __EMSCRIPTEN__
    // The page's memory only grows, so its size now is its peak.
    return long(emscripten_get_heap_size() / 1024);
#else
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;  // kilobytes on Linux
#endif
}

// The process's own CPU time (user and system, every thread: the mixer's too), in seconds.
double CpuSeconds() {
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One run of the loop, from the first frame to the last. The desktop calls Frame in a loop and
// waits for the frame cap between frames; a browser calls it once for each display refresh.
class Loop {
public:
    Loop(World& world, const RunOptions& options, const RunHooks& hooks, std::unique_ptr<Backend> backend)
        : world_(world), options_(options), hooks_(hooks), backend_(std::move(backend)) {
        pacing_.Restart(0);
    }

    /// Plays one frame: events, the world's step, drawing, present. False when the run is over
    /// (the player quit, a stop signal, the frame count reached); the frame is then not played.
    bool Frame() {
        if (gQuit || stopsignals::Requested() || (options_.frames >= 0 && frames_ >= options_.frames)) return false;
        if (stopsignals::TakeFreshStart()) ResetFrameTimes();
        const auto frameStart = Clock::now();
        // Headless frames follow each other as fast as they can: none is late.
        pacing_.FrameBegan(SecondsSinceStart(frameStart),
                           options_.headless || Time::TargetFrameRate() <= 0 ? 0.0 : 1.0 / Time::TargetFrameRate());
        float dt = kHeadlessDt;
        if (!options_.headless && frames_ > 0) dt = std::chrono::duration<float>(frameStart - last_).count();
        last_ = frameStart;

        Input::BeginFrame(dt);
        if (!backend_->PollEvents(world_)) return false;
        if (hooks_.beforeFrame) hooks_.beforeFrame();
        world_.Step(dt);
        const bool lastFrame = options_.frames >= 0 && frames_ + 1 >= options_.frames;
        backend_->Draw(world_, lastFrame);
        // A frame's work ends when it is on screen: the software renderer does much of its drawing
        // inside the present.
        backend_->Present();
        frameUs_.Add(std::chrono::duration<float, std::micro>(Clock::now() - frameStart).count());
        ++frames_;
        // The moment the player first sees the game: start-up time is measured up to this line.
        if (frames_ == 1) {
#ifdef __EMSCRIPTEN__
            // In a browser the clock starts when the page began loading, download included.
            RV_LOG_INFO("PLATFORM", "first frame presented, %.0f ms after the page began to load",
                        emscripten_get_now());
            // The page takes its loading screen away, and its tests read the time.
            EM_ASM({
                Module.firstFrameMs = performance.now();
                if (Module.onFirstFrame) Module.onFirstFrame();
            });
#else
            RV_LOG_INFO("PLATFORM", "first frame presented");
#endif
        }
        frameStart_ = frameStart;
        return true;
    }

    /// Sleeps until the next frame is due at the target frame rate (windowed runs only).
    void WaitForCap() {
        if (options_.headless || Time::TargetFrameRate() <= 0) return;
        // Frame deadlines follow each other at the exact period, so the time a sleep oversleeps is
        // taken from the next frame's wait (waking from each frame's start instead lost about two
        // frames a second). A frame that ran long starts the count afresh.
        const Clock::duration period = Period();
        nextDeadline_ = frames_ == 1 ? frameStart_ + period : nextDeadline_ + period;
        const auto now = Clock::now();
        if (nextDeadline_ < now - period) nextDeadline_ = now;
        std::this_thread::sleep_until(nextDeadline_);
    }

    /// True when a display refreshing faster than the target frame rate calls again before the next
    /// frame is due (a 120 Hz phone plays every other refresh at a cap of 60).
    bool TooEarly() const {
        if (frames_ == 0 || Time::TargetFrameRate() <= 0) return false;
        // A quarter of a period early still plays, so a 60 Hz display whose refreshes jitter skips none.
        return Clock::now() - frameStart_ < Period() * 3 / 4;
    }

    /// The figures of the run so far.
    RunFigures Figures() const {
        RunFigures f;
        f.frames = frames_;
        f.gameSeconds = Time::TimeSinceStart();
        f.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart_).count();
        f.frameUsP50 = frameUs_.Percentile(0.5);
        f.frameUsP99 = frameUs_.Percentile(0.99);
        f.frameUsMax = frameUs_.Max();
        f.cpuSeconds = CpuSeconds();
        f.steadyFrames = pacing_.Frames();
        f.steadySeconds = pacing_.Seconds(SecondsSinceStart(Clock::now()));
        f.steadyCpuSeconds = f.cpuSeconds - steadyCpuStart_;
        f.lateFrames = pacing_.Late();
        f.frameGapMaxMs = pacing_.LongestGap() * 1000;
        f.peakRssKb = PeakRssKb();
        return f;
    }

    /// Starts the frame figures afresh: frame times, the steady rate, late frames and their CPU time
    /// (the frame count and clocks of the run go on).
    void ResetFrameTimes() {
        frameUs_ = FrameTimeRecord();
        pacing_.Restart(SecondsSinceStart(Clock::now()));
        steadyCpuStart_ = CpuSeconds();
        RV_LOG_INFO("PLATFORM", "frame figures start afresh after frame %ld", frames_);
    }

    /// Ends the run: the screenshot, the stats line, the exit hook. Returns the exit code.
    int Finish(RunFigures* figuresOut) {
        if (const int sig = stopsignals::Requested())
            RV_LOG_INFO("PLATFORM", "signal %d: stopping after frame %ld", sig, frames_);
        if (!options_.screenshot.empty()) backend_->SaveScreenshot(world_, options_.screenshot);
        // Read while the services are still open: asking a closed store for a figure would open it again.
        const std::string extra = options_.stats && hooks_.extraStats ? hooks_.extraStats() : std::string();
        if (hooks_.atExit) hooks_.atExit();
        const RunFigures f = Figures();
        if (figuresOut) *figuresOut = f;
        if (options_.stats) {
            std::printf("%s\n", StatsJson(f, extra).c_str());
            std::fflush(stdout);
        }
        backend_.reset();
        stopsignals::Uninstall();
        return 0;
    }

    /// The stats line's JSON object for `f`, with `extra` members (each starting with a comma).
    static std::string StatsJson(const RunFigures& f, const std::string& extra) {
        char buf[512];
        std::snprintf(
            buf, sizeof buf,
            "{\"stats\":true,\"frames\":%ld,\"game_seconds\":%.3f,\"wall_seconds\":%.3f,\"frames_per_second\":%.1f,"
            "\"frame_us_p50\":%.1f,\"frame_us_p99\":%.1f,\"frame_us_max\":%.1f,\"cpu_seconds\":%.3f,"
            "\"steady_frames\":%ld,\"steady_seconds\":%.3f,\"steady_fps\":%.1f,\"late_frames\":%ld,"
            "\"frame_gap_max_ms\":%.1f,\"steady_cpu_seconds\":%.3f",
            f.frames, f.gameSeconds, f.wallSeconds, f.wallSeconds > 0 ? double(f.frames) / f.wallSeconds : 0.0,
            f.frameUsP50, f.frameUsP99, f.frameUsMax, f.cpuSeconds, f.steadyFrames, f.steadySeconds,
            f.steadySeconds > 0 ? double(f.steadyFrames) / f.steadySeconds : 0.0, f.lateFrames, f.frameGapMaxMs,
            f.steadyCpuSeconds);
        return buf + extra + ",\"peak_rss_kb\":" + std::to_string(f.peakRssKb) + "}";
    }

    const RunHooks& Hooks() const { return hooks_; }
    World& GetWorld() { return world_; }

private:
    static constexpr float kHeadlessDt = 1.0f / 60.0f;
    double SecondsSinceStart(Clock::time_point t) const {
        return std::chrono::duration<double>(t - wallStart_).count();
    }
    static Clock::duration Period() {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / Time::TargetFrameRate()));
    }

    World& world_;
    RunOptions options_;
    RunHooks hooks_;
    std::unique_ptr<Backend> backend_;
    FrameTimeRecord frameUs_;
    FramePacing pacing_;
    double steadyCpuStart_ = 0;
    const Clock::time_point wallStart_ = Clock::now();
    Clock::time_point last_ = wallStart_, frameStart_{}, nextDeadline_{};
    long frames_ = 0;
};

#ifdef __EMSCRIPTEN__
// The browser's run: it lives until the page closes, and the page asks it for its figures.
Loop* gWebLoop = nullptr;

void WebFrame(void*) {
    if (!gWebLoop || gWebLoop->TooEarly()) return;
    if (gWebLoop->Frame()) return;
    emscripten_cancel_main_loop();
    gWebLoop->Finish(nullptr);
}
#endif
}  // namespace

void RequestQuit() { gQuit = true; }

int Run(World& world, const RunOptions& options, const RunHooks& hooks, RunFigures* figuresOut) {
    gQuit = false;
    // Before the backend starts, so the platform library leaves these signals to us.
    stopsignals::Install();
    std::unique_ptr<Backend> backend = MakeBackend(options);
    if (!backend) {
        stopsignals::Uninstall();
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // A browser owns the loop: it calls one frame at each display refresh, and a frame that waited
    // or looped would freeze the page. This call does not return; `world` and everything the caller
    // holds stay where they are, alive for the frames to come.
    (void)figuresOut;
    gWebLoop = new Loop(world, options, hooks, std::move(backend));
    emscripten_set_main_loop_arg(WebFrame, nullptr, 0, true);
    return 0;
#else
    Loop loop(world, options, hooks, std::move(backend));
    while (loop.Frame()) loop.WaitForCap();
    return loop.Finish(figuresOut);
#endif
}

}  // namespace rv

#ifdef __EMSCRIPTEN__
// For the page and its tests: the figures of the run so far as the stats line's JSON object, and a
// fresh start of the frame times (to measure one screen on its own).
extern "C" EMSCRIPTEN_KEEPALIVE const char* rovanta_stats() {
    static std::string json;
    if (!rv::gWebLoop) return "{}";
    const auto& extra = rv::gWebLoop->Hooks().extraStats;
    json = rv::Loop::StatsJson(rv::gWebLoop->Figures(), extra ? extra() : std::string());
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void rovanta_reset_frame_times() {
    if (rv::gWebLoop) rv::gWebLoop->ResetFrameTimes();
}

// For the page's tests, which tap what a player would tap and look where a player would look: where
// the object at `path` ("MainCanvas/DriveButton", "Hopper") is on the screen, in canvas pixels from
// the top left (a screen element's centre, or a world object's position through the main camera),
// the text it shows when it is a label and its group's opacity when it has one, as
// {"x":..,"y":..,"text":"..","alpha":..}; {} when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rovanta_find(const char* path) {
    static std::string json;
    json = "{}";
    rv::GameObject* go = rv::gWebLoop && path ? rv::gWebLoop->GetWorld().Find(path) : nullptr;
    if (!go) return json.c_str();
    rv::Vec2 at;
    if (const rv::RectTransform* rect = go->GetComponent<rv::RectTransform>()) {
        at = rect->ScreenPosition();
    } else if (const rv::Camera* camera = rv::Camera::Main()) {
        at = camera->WorldToScreenPoint(go->transform().position());
    } else {
        return json.c_str();
    }
    char head[96];
    std::snprintf(head, sizeof head, "{\"x\":%.1f,\"y\":%.1f", at.x, rv::Screen::Height() - at.y);
    json = head;
    if (const rv::Label* label = go->GetComponent<rv::Label>()) {
        json += ",\"text\":\"";
        for (const char c : label->text()) {
            if (c == '"' || c == '\\') json += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) json += c;
        }
        json += '"';
    }
    if (const rv::CanvasGroup* group = go->GetComponent<rv::CanvasGroup>()) {
        std::snprintf(head, sizeof head, ",\"alpha\":%.3f", group->alpha);
        json += head;
    }
    json += '}';
    return json.c_str();
}
#endif
