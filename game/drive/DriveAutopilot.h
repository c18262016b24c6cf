#pragma once
// A player built into the game for drive mode. It looks at the course ahead (the pieces of the
// course driver, their colliders and tags) and at the hopper's state, flies the hopper forward frame
// by frame as the game would, and searches for the fewest key presses (or, on the phone platforms,
// swipes) that get it through the next few seconds; of the first presses that do, it makes the one
// with the most room for error. It acts only through the input layer. Up to a score drawn for each
// run it plays without fault; past it, now and then a press comes late or it looks away for a
// moment, so runs end as a player's would. Those slips come from a generator of its own, seeded
// from the game's seed, so the course is the same with or without it. It walks the tutorial by
// tapping its OK button, and after a game over it taps the replay button once the panel has come in
// (in a scene without one, it asks for a new run after a short wait).
#include <random>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/play/AutopilotPanels.h"

namespace rovanta {

class DriveGameController;
class HopperController;

class DriveAutopilot {
public:
    /// Seconds the autopilot looks ahead.
    static constexpr float kHorizon = 3.6f;

    /// Scores up to which a run is played without fault, drawn for each run: the first run of the
    /// process from the first range (so its best is at least that), later ones from the second.
    static constexpr int kFirstSteadyScoreMin = 30, kFirstSteadyScoreMax = 40;
    static constexpr int kSteadyScoreMin = 8, kSteadyScoreMax = 40;
    /// Past it: the chance that a plan slips, how late a late press comes, and how long (frames) it
    /// looks away from the road.
    static constexpr float kSlipChance = 0.35f;
    static constexpr int kLateFramesMin = 8, kLateFramesMax = 16;
    static constexpr int kLookAwayFramesMin = 90, kLookAwayFramesMax = 150;

    /// `slips`: whether it slips past its steady score (a fairness check plays without slips).
    explicit DriveAutopilot(bool slips = true);

    /// Called once a frame before the world steps (after the platform's events were read).
    void BeforeFrame(rv::World& world);

    /// Frames planned ahead for an action, and the action: a press up or down.
    enum Action { kNone, kUp, kDown };
    struct Step {
        int frame;
        Action action;
    };
    /// Keys pressed so far (tests).
    int pressesSent() const { return presses_; }
    /// Slips made so far (tests).
    int slipsMade() const { return slipsMade_; }

private:
    void Act(Action a);
    void Plan(const DriveGameController& driver, const HopperController& hopper);

    rv::Handle<DriveGameController> driver_;
    rv::Handle<HopperController> hopper_;
    std::vector<Step> plan_;  // frames relative to frameNow_
    long frameNow_ = 0;
    int quietFrames_ = 0;
    std::mt19937 slips_;
    bool slipsAtAll_;
    int steadyUntilScore_ = -1;
    int runsSeen_ = 0;
    int lastScore_ = 0;
    int distractedFrames_ = 0;  // frames left before the road ahead is looked at again
    int slipsMade_ = 0;
    int presses_ = 0;
    // A swipe in progress on the phone platforms: 1 = finger down, 2 = moved, then lifted.
    int swipeStage_ = 0;
    Action swipeAction_ = kNone;
    bool keyHeld_ = false;
    // Taps the tutorial's and the game-over panel's buttons once they have been read.
    AutopilotPanels panels_;
};

}  // namespace rovanta
