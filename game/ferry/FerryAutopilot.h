#pragma once
// A player built into the game for ferry mode. Every frame it works out where each unscored bubble
// will come down (from its height, speed and gravity) and drags the ferry, through the input layer
// (the mouse on a desktop, a finger on the phone platforms), to the nearest place clear of them,
// reaching for falling coins and perks when the way is clear. Up to a score drawn for each run it
// plays without fault; past it, now and then it looks away for a moment, so runs end as a
// player's would. Its slips come from a generator of its own, seeded from the game's seed. It walks
// the tutorial by tapping its button and, after a game over, taps replay once the panel is in.
#include <random>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/play/AutopilotPanels.h"

namespace rovanta {

class FerryController;
class FerryGameScript;

class FerryAutopilot {
public:
    /// The farthest it drags the ferry in one frame, world units (past 0.35 the breeze blows).
    static constexpr float kMaxDragPerFrame = 0.45f;
    /// Room kept between the ferry and a bubble's landing place, world units.
    static constexpr float kMargin = 0.3f;
    /// Bubbles landing later than this (seconds) are not yet in its way.
    static constexpr float kLookAhead = 2.5f;
    /// Scores up to which a run is played without fault: the first run of the process from the
    /// first range, later ones from the second.
    static constexpr int kFirstSteadyScoreMin = 45, kFirstSteadyScoreMax = 60;
    static constexpr int kSteadyScoreMin = 10, kSteadyScoreMax = 50;
    /// Past it: the chance a new bubble catches it looking away, and for how many frames.
    static constexpr float kSlipChance = 0.12f;
    static constexpr int kLookAwayFramesMin = 60, kLookAwayFramesMax = 150;

    FerryAutopilot();

    /// Called once a frame before the world steps (after the platform's events were read).
    void BeforeFrame(rv::World& world);

    /// Where a bubble comes down: its x, the seconds until then, and the half width it covers.
    struct Landing {
        float x = 0, seconds = 0, halfWidth = 0;
    };
    /// Seconds until the first bubble due within kLookAhead comes down on a ferry dragged at full
    /// speed from `from` to `x` (infinity when none does). `halfFerry` + kMargin is kept clear.
    static float FirstHit(float from, float x, float halfFerry, const std::vector<Landing>& landings);
    /// The place in [lo, hi] where the first bubble comes down on the ferry latest (never, at
    /// best); of those the nearest to `from`.
    static float SafeX(float from, float lo, float hi, float halfFerry, const std::vector<Landing>& landings);
    /// Drags made so far (tests).
    int dragFrames() const { return dragFrames_; }
    int slipsMade() const { return slipsMade_; }

private:
    void Drag(float worldX, const FerryController& ferry);
    void Release();

    rv::Handle<FerryGameScript> driver_;
    rv::Handle<FerryController> ferry_;
    AutopilotPanels panels_;
    std::mt19937 slips_;
    int steadyUntilScore_ = -1;
    int runsSeen_ = 0;
    int lastScore_ = 0;
    int lastBubbleCount_ = 0;
    int distractedFrames_ = 0;
    int slipsMade_ = 0;
    int dragFrames_ = 0;
    bool pressed_ = false;
    rv::Vec2 pointer_{};
    std::vector<Landing> landings_;
};

}  // namespace rovanta
