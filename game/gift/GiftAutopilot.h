#pragma once
// A player built into the game for the gift wheel: once the scene has faded in it spins the wheel
// (a tap on it, or on the phone platforms a swipe across the screen), and once the prize is shown
// and read it taps the take-it button (or, for a fact, the fact panel's button). It acts only
// through the input layer, so it plays the scene exactly as a player's finger would.
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace rovanta {

class GiftAutopilot {
public:
    /// Frames it looks at the wheel before spinning it, and at the prize before taking it.
    static constexpr int kLookFrames = 60;
    static constexpr int kReadFrames = 90;

    /// Called once a frame before the world steps, while the gift scene is shown.
    void BeforeFrame(rv::World& world);

private:
    /// Once the element at `path` is fully shown and takes touches, for `frames` frames in a row,
    /// puts a finger down on its centre (lifted the next frame). True when it tapped.
    bool TapWhenShown(rv::World& world, const char* path, int frames);

    int sceneLoad_ = -1;  // the visit it plays, by the world's count of scene loads
    int shownFrames_ = 0;
    // A finger down this frame, lifted the next; a swipe moves it first.
    int fingerStage_ = 0;
    rv::Vec2 fingerAt_{};
    bool swiping_ = false;
    bool spun_ = false;
};

}  // namespace rovanta
