/*
 * Turns touches and the left mouse button into swipes and times long taps. SwipeUpdate feeds the
 * touches, with the mouse appended as one more, through a phase switch that keeps previousTouch
 * and currentTouch; checkSwipe compares the two and calls the matching OnSwipe handler. MouseTouch
 * and LongTapUpdate add a frame's time on each call, so each expects to run once per frame.
 */
#include "game/drive/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace rovanta {

using rv::Input;
using rv::TouchPhase;

GestureRecognizer::SwipeDirection GestureRecognizer::SwipeUpdate() {
    rv::Touch mouse;
    if (!MouseTouch(mouse)) return SwipeUpdate(Input::Touches());
    std::vector<rv::Touch> touches = Input::Touches();
    touches.push_back(mouse);
    return SwipeUpdate(touches);
}

bool GestureRecognizer::MouseTouch(rv::Touch& out) {
    if (Input::MouseAsTouch()) return false;
    // The floor keeps the mouse's deltaTime above zero, which checkSwipe would otherwise take as
    // infinitely fast.
    const float dt = std::max(rv::Time::UnscaledDeltaTime(), 1.0f / 240.0f);
    const rv::Vec2 pos = Input::MousePosition();
    out.fingerId = kMouseFingerId;
    if (Input::GetMouseButtonDown(0)) {
        mouseHeld_ = true;
        mousePos_ = pos;
        mouseSinceChange_ = 0;
        out.position = pos;
        out.deltaTime = dt;
        out.phase = TouchPhase::Began;
        return true;
    }
    if (!mouseHeld_) return false;
    // Time piles up while the mouse rests: at 60 frames a second, five still frames and then a
    // move of 30 give a deltaTime of 0.1 s, a speed of 300 rather than 1800.
    mouseSinceChange_ += dt;
    out.position = pos;
    out.deltaPosition = pos - mousePos_;
    // As a finger's: the time since the touch last moved, never less than a frame.
    out.deltaTime = mouseSinceChange_;
    if (!Input::GetMouseButton(0)) {
        // The release is reported once as Ended; after that the method returns false until the
        // next button press.
        mouseHeld_ = false;
        out.phase = TouchPhase::Ended;
    } else if (pos != mousePos_) {
        out.phase = TouchPhase::Moved;
        mouseSinceChange_ = 0;
    } else {
        out.phase = TouchPhase::Stationary;
    }
    mousePos_ = pos;
    return true;
}

GestureRecognizer::SwipeDirection GestureRecognizer::SwipeUpdate(const std::vector<rv::Touch>& touches) {
    SwipeDirection result = SwipeDirectionNone;
    for (const rv::Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                previousTouch = t;
                currentTouch = t;
                isIgnoreSwipe = false;
                break;
            case TouchPhase::Moved:
                if (isIgnoreSwipe) break;
                currentTouch = t;
                result = checkSwipe();
                // Moved up only after checkSwipe, so each check measures one step and not the
                // whole drag; done earlier, the distance would be zero.
                previousTouch = currentTouch;
                // An up or down swipe mutes further moves until a touch begins, ends or is
                // cancelled, while left and right can fire again on each fast step.
                if (result == SwipeDirectionUp || result == SwipeDirectionDown) isIgnoreSwipe = true;
                break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: isIgnoreSwipe = false; break;
        }
    }
    return result;
}

float GestureRecognizer::verticalMove() const { return std::fabs(previousTouch.position.y - currentTouch.position.y); }

float GestureRecognizer::horizontalValMove() const {
    return std::fabs(previousTouch.position.x - currentTouch.position.x);
}

GestureRecognizer::SwipeDirection GestureRecognizer::checkSwipe() {
    const float dy = verticalMove();
    const float dx = horizontalValMove();
    const float dt = currentTouch.deltaTime;
    // A step with no time and some movement counts as infinitely fast; one with no movement never counts.
    auto fastEnough = [&](float d) { return d > 0 && (dt <= 0 || d / dt >= SWIPE_VELOCITY); };
    // Both axis tests are strict, so an exact diagonal gives no swipe.
    if (fastEnough(dy) && dy > dx) {
        if (currentTouch.position.y > previousTouch.position.y) {
            OnSwipeUp();
            return SwipeDirectionUp;
        }
        if (currentTouch.position.y < previousTouch.position.y) {
            OnSwipeDown();
            return SwipeDirectionDown;
        }
    }
    if (fastEnough(dx) && dx > dy) {
        if (currentTouch.position.x > previousTouch.position.x) {
            OnSwipeRight();
            return SwipeDirectionRight;
        }
        if (currentTouch.position.x < previousTouch.position.x) {
            OnSwipeLeft();
            return SwipeDirectionLeft;
        }
    }
    return SwipeDirectionNone;
}

// The timer starts when the first touch begins and then runs on through later calls until that
// touch reports Ended. With frames of 0.06 s the fourth call reaches 0.24 and returns true, as do
// the calls after it until the release.
bool GestureRecognizer::LongTapUpdate() {
    const float dt = rv::Time::DeltaTime();
    const auto& touches = Input::Touches();
    if (!touches.empty() && touches[0].phase == TouchPhase::Began) {
        longTapDeltaTime += dt;
        return longTapDeltaTime >= 0.2f;
    }
    if (!touches.empty() && touches[0].phase == TouchPhase::Ended) {
        longTapDeltaTime = 0;
        return false;
    }
    if (longTapDeltaTime > 0) {
        longTapDeltaTime += dt;
        return longTapDeltaTime >= 0.2f;
    }
    return false;
}

}  // namespace rovanta
