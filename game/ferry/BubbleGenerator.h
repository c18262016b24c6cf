#pragma once
// Makes the falling bubbles of ferry mode as copies of the bubble template: just above the top edge
// at a random x, as wide as their size asks, with a gravity that grows with the score, and
// registered in Utilities::bubbles. Scale and gravity are set before the copy's soft body is built.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/core/GameTypes.h"

namespace rovanta {

class BubbleGenerator {
public:
    explicit BubbleGenerator(rv::GameObject& bubbleGO) : bubbleGO(&bubbleGO) {}

    /// Gravity scale added per point of the run's score.
    static constexpr float kGravityPerPoint = 0.001f;
    /// Draws of x made at most to keep a new bubble out of the live ones.
    static constexpr int kPlacementTries = 16;

    /// A new bubble of `bubbleSize` at a gravity for `currentScore`; nullptr without a template.
    rv::GameObject* GenerateBubble(BubbleSize bubbleSize, float currentScore);
    /// The scale that makes a sprite `size` wide `newWidth` wide.
    static float GetNewScaleForWidth(float newWidth, float size) { return newWidth / size; }
    /// A place at height `y` across the screen where a bubble of `radius` overlaps no live bubble
    /// (after kPlacementTries draws, the last one drawn).
    static rv::Vec2 ClearPlace(float y, float radius, float screenWidth);
    /// Width of a bubble of `bubbleSize` on a screen `screenWidth` wide, world units.
    static float WidthFor(BubbleSize bubbleSize, float screenWidth);
    /// Gravity scale of `bubbleSize` before the score adds to it: the smaller, the faster it falls.
    static float BaseGravityFor(BubbleSize bubbleSize);

    rv::Handle<rv::GameObject> bubbleGO;
};

}  // namespace rovanta
