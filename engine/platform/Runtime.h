#pragma once
// The main loop: read platform events into Input, step the world, draw, present, wait for the cap.
// Headless, the clock advances exactly 1/60 s a frame and nothing is drawn unless a screenshot is
// asked for, so a seeded run repeats exactly.
#include <functional>
#include <string>

#include "engine/core/World.h"

namespace rv {

/// Which renderer a window draws with.
enum class RendererChoice {
    Unset,        // as ROVANTA_RENDERER says, else as Auto
    Auto,         // accelerated where a GPU is found, software otherwise
    Software,     // the game's own software renderer
    Accelerated,  // SDL's accelerated renderer (software when none can be made)
};

struct RunOptions {
    bool headless = false;   // no window and no sound device
    long frames = -1;        // stop after this many frames (-1: until quit)
    int windowWidth = 1280;  // pixels
    int windowHeight = 720;
    std::string screenshot;  // PNG written from the last frame at exit
    bool stats = false;      // print one JSON line of figures at exit
    std::string title = "Rovanta";
    std::string icon;  // the window's icon: a PNG in the asset folder, named without .png
    RendererChoice renderer = RendererChoice::Unset;
};

struct RunHooks {
    /// After platform events were read, before the world steps (scripted input, autopilot).
    std::function<void()> beforeFrame;
    /// Extra members for the stats line, each starting with a comma: ,"runs":3
    std::function<std::string()> extraStats;
    /// Called once before the loop ends (saving, closing services).
    std::function<void()> atExit;
};

/// Figures of the last run, for tests and the stats line.
struct RunFigures {
    long frames = 0;
    double gameSeconds = 0, wallSeconds = 0;
    double frameUsP50 = 0, frameUsP99 = 0, frameUsMax = 0;  // whole frames, present included
    double cpuSeconds = 0;                                  // the process's CPU time at the end
    // Since the start of the run, or since the frame figures last started afresh (SIGUSR1 on the
    // desktop, rovanta_reset_frame_times in a browser):
    long steadyFrames = 0;        // frames begun
    double steadySeconds = 0;     // wall seconds
    double steadyCpuSeconds = 0;  // the process's CPU time
    long lateFrames = 0;          // frames begun over 1.5 periods after the one before
    double frameGapMaxMs = 0;     // the longest gap between two frames' starts
    long peakRssKb = 0;
};

/// Runs the loop on `world` until quit or the frame count. Returns the process exit code.
int Run(World& world, const RunOptions& options, const RunHooks& hooks, RunFigures* figures = nullptr);

/// Asks the loop to stop after this frame.
void RequestQuit();

}  // namespace rv
