#pragma once
// Reads finger swipes from the frame's touches. One fast step of a finger counts as a swipe; after an
// up or down swipe the rest of that stroke is ignored until the finger lifts or a new touch begins.
// The base of the controllers that take swipes (the hopper, the ferry, the gift wheel).
#include <vector>

#include "engine/input/Input.h"

namespace rovanta {

class GestureRecognizer {
public:
    enum SwipeDirection : int32_t {
        SwipeDirectionNone = 0,
        SwipeDirectionUp = 1,
        SwipeDirectionDown = 2,
        SwipeDirectionLeft = 3,
        SwipeDirectionRight = 4,
    };

    virtual ~GestureRecognizer() = default;

    /// Minimum speed of one finger step to count as a swipe, screen pixels per second.
    float SWIPE_VELOCITY = 300;

    /// Call once a frame: walks the frame's touches and returns the last swipe check's result. On
    /// the desktop a drag with the left mouse button swipes as a finger does.
    SwipeDirection SwipeUpdate();
    /// The same for a given list of touches (the platform's order).
    SwipeDirection SwipeUpdate(const std::vector<rv::Touch>& touches);
    /// Call once a frame: true while the first finger has been held for 0.2 s or more.
    bool LongTapUpdate();

protected:
    virtual void OnSwipeUp() {}
    virtual void OnSwipeDown() {}
    virtual void OnSwipeLeft() {}
    virtual void OnSwipeRight() {}

    float verticalMove() const;
    float horizontalValMove() const;

    float longTapDeltaTime = 0;
    rv::Touch previousTouch{};
    rv::Touch currentTouch{};
    bool isIgnoreSwipe = false;

private:
    SwipeDirection checkSwipe();
    /// The mouse as one more touch while its left button is held (when it is not already finger 0);
    /// false when it is not down and did not just lift.
    bool MouseTouch(rv::Touch& out);

    /// Finger id of the mouse's touch, clear of the platform's fingers.
    static constexpr int kMouseFingerId = -1;
    bool mouseHeld_ = false;
    rv::Vec2 mousePos_{};
    float mouseSinceChange_ = 0;
};

}  // namespace rovanta
