#pragma once
// A player built into the game for drive mode. Every frame it looks at the course ahead (the pieces
// of the course driver, their colliders and tags) and at the hopper's state, predicts where the
// hopper goes for a few candidate key sequences, and presses the keys (or, on the phone platforms,
// makes the swipes) of the sequence that gets through with the widest margin. It acts only through
// the input layer. It walks the tutorial by tapping its OK button, and after a game over it taps the
// replay button once the panel has come in (in a scene without one, it asks for a new run after a
// short wait).
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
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
    /// Frames it reads a tutorial step (or looks at a shown panel) before tapping on.
    static constexpr int kReadFrames = 45;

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
    /// Once the panel at `panelPath` is fully shown and has been for kReadFrames, taps the centre of
    /// the button at `buttonPath` (a finger down, and up on the next frame). False when the panel
    /// does not exist.
    bool TapWhenShown(rv::World& world, const char* panelPath, const char* buttonPath);

    rv::Handle<DriveGameController> driver_;
    rv::Handle<HopperController> hopper_;
    std::vector<Step> plan_;  // frames relative to frameNow_
    long frameNow_ = 0;
    int gameOverFrames_ = 0;
    int quietFrames_ = 0;  // frames left before the road ahead is looked at again
    int presses_ = 0;
    // A swipe in progress on the phone platforms: 1 = finger down, 2 = moved, then lifted.
    int swipeStage_ = 0;
    Action swipeAction_ = kNone;
    bool keyHeld_ = false;
    // A tap on a button in progress: the finger lifts on the frame after it went down.
    bool tapHeld_ = false;
    rv::Vec2 tapAt_{};
    int shownFrames_ = 0;
};

}  // namespace rovanta
