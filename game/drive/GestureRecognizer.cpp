#include "game/drive/GestureRecognizer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace rovanta {

using rv::Input;
using rv::TouchPhase;

GestureRecognizer::SwipeDirection GestureRecognizer::SwipeUpdate() { return SwipeUpdate(Input::Touches()); }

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
                previousTouch = currentTouch;
                if (result == SwipeDirectionUp || result == SwipeDirectionDown) isIgnoreSwipe = true;
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                isIgnoreSwipe = false;
                break;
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
