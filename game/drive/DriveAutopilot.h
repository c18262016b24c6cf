#pragma once
// A player built into the game for drive mode. Every frame it looks at the course ahead (the pieces
// of the course driver, their colliders and tags) and at the hopper's state, predicts where the
// hopper goes for a few candidate key sequences, and presses the keys (or, on the phone platforms,
// makes the swipes) of the sequence that gets through with the widest margin. It acts only through
// the input layer. After a game over it starts the next run after a short wait.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace rovanta {

class DriveGameController;
class HopperController;

class DriveAutopilot {
public:
    /// Seconds the autopilot looks ahead.
    static constexpr float kHorizon = 2.5f;
    /// Frames it waits on the game-over screen before asking for a new run.
    static constexpr int kGameOverWaitFrames = 60;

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

private:
    void Act(Action a);
    void Plan(const DriveGameController& driver, const HopperController& hopper);

    rv::Handle<DriveGameController> driver_;
    rv::Handle<HopperController> hopper_;
    std::vector<Step> plan_;  // frames relative to frameNow_
    long frameNow_ = 0;
    int gameOverFrames_ = 0;
    int presses_ = 0;
    // A swipe in progress on the phone platforms: 1 = finger down, 2 = moved, then lifted.
    int swipeStage_ = 0;
    Action swipeAction_ = kNone;
    bool keyHeld_ = false;
};

}  // namespace rovanta
