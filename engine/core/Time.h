#pragma once
// Game time. The world advances it once a frame; everything else reads it.
#include <cstdint>

namespace rv {

class Time {
public:
    /// Scaled seconds of this frame (0 while the time scale is 0). Inside a fixed step: the fixed step.
    static float DeltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Real seconds of this frame, capped like the scaled one.
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }
    /// Scaled seconds since start.
    static double TimeSinceStart() { return time_; }
    /// Real seconds since start.
    static double UnscaledTime() { return unscaledTime_; }
    /// The fixed physics step in seconds (1/50).
    static float FixedDeltaTime() { return fixedDeltaTime_; }
    /// The global time scale (1 normal, 0 frozen).
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    /// The longest real frame the game accepts, in seconds (1/3): a longer one is cut to it.
    static float MaximumDeltaTime() { return maximumDeltaTime_; }
    /// Frames per second the main loop aims for.
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static uint64_t FrameCount() { return frameCount_; }
    static bool InFixedStep() { return inFixedStep_; }

    /// Back to the start values (tests call it between cases).
    static void Reset();

private:
    friend class World;
    static void BeginFrame(float rawSeconds);
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    static inline double time_ = 0, unscaledTime_ = 0;
    static inline float fixedDeltaTime_ = 1.0f / 50.0f, maximumDeltaTime_ = 1.0f / 3.0f;
    static inline int targetFrameRate_ = 60;
    static inline uint64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace rv
