#pragma once
// A player built into the game for drive mode. It looks at the course ahead (the pieces of the
// course driver, their colliders and tags) and at the hopper's state, flies the hopper forward frame
// by frame as the game would, and searches for the fewest key presses (or, on the phone platforms,
// swipes) that get it through the next few seconds; of the first presses that do, it makes the one
// with the most room for error. A search that needs longer than its share of a frame goes on in the
// frames that follow, so no frame waits on it. It acts only through the input layer. Up to a score
// drawn for each run it plays without fault; past it, now and then a press comes late or it looks
// away for a moment, so runs end as a player's would. Those slips come from a generator of its own,
// seeded from the game's seed, so the course is the same with or without it. It walks the tutorial
// by tapping its OK button, and after a game over it taps the replay button once the panel has come
// in (in a scene without one, it asks for a new run after a short wait).
#include <memory>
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

    /// Frames of the hopper's flight it simulates in one frame while it plans (each is a few tens
    /// of nanoseconds). A plan that needs more is spread over the frames that follow; a press whose
    /// frame passes meanwhile is no longer chosen.
    static constexpr long kFlightsPerFrame = 40000;

    /// `slips`: whether it slips past its steady score (a fairness check plays without slips).
    explicit DriveAutopilot(bool slips = true, long flightsPerFrame = kFlightsPerFrame);
    ~DriveAutopilot();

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
    /// The most frames of flight simulated for a plan in one frame, and the frames a plan was left
    /// unfinished at their end (tests).
    long mostFlightsInAFrame() const { return mostFlightsInAFrame_; }
    int framesPlanningLeftOver() const { return framesPlanningLeftOver_; }

private:
    void Act(Action a);
    // Looks at the course ahead: when a press will be needed, a plan for it is begun.
    void Look(const DriveGameController& driver, const HopperController& hopper);
    // Works on the plan begun; true once it is made (plan_ then holds its press, if any).
    bool WorkOnPlan();
    struct Planning;

    rv::Handle<DriveGameController> driver_;
    rv::Handle<HopperController> hopper_;
    std::vector<Step> plan_;  // frames relative to frameNow_
    std::unique_ptr<Planning> planning_;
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
    long flightsPerFrame_;
    long mostFlightsInAFrame_ = 0;
    int framesPlanningLeftOver_ = 0;
    // A swipe in progress on the phone platforms: 1 = finger down, 2 = moved, then lifted.
    int swipeStage_ = 0;
    Action swipeAction_ = kNone;
    bool keyHeld_ = false;
    // Taps the tutorial's and the game-over panel's buttons once they have been read.
    AutopilotPanels panels_;
};

}  // namespace rovanta
