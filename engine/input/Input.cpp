#include "engine/input/Input.h"

#include <algorithm>
#include <cstring>

namespace rv {

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && mouseHeld_[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && mouseDown_[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && mouseUp_[b]; }

void Input::BeginFrame(float dt) {
    frameDt_ = dt > 0 ? dt : 1.0f / 60.0f;
    // Lifted fingers were reported for one frame; drop them.
    for (size_t i = 0; i < touches_.size();) {
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
            const int id = touches_[i].fingerId;
            touches_.erase(touches_.begin() + long(i));
            fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.id == id; }),
                           fingers_.end());
        } else {
            ++i;
        }
    }
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (FingerState& f : fingers_) {
        f.sinceChange += frameDt_;
        f.changedThisFrame = false;
    }
    for (Touch& t : touches_)
        for (FingerState& f : fingers_)
            if (f.id == t.fingerId) t.deltaTime = f.sinceChange;
    std::memset(mouseDown_, 0, sizeof mouseDown_);
    std::memset(mouseUp_, 0, sizeof mouseUp_);
    mouseScroll_ = {};
    std::memset(keysDown_, 0, sizeof keysDown_);
    std::memset(padDown_, 0, sizeof padDown_);
}

void Input::FingerDown(int fingerId, Vec2 pos) {
    if (Touch* t = FindTouch(fingerId)) {
        // A down for a finger we think is still down: treat as a fresh touch at the new place.
        t->position = pos;
        t->deltaPosition = {};
        t->phase = TouchPhase::Began;
        t->deltaTime = frameDt_;
        return;
    }
    touches_.push_back({fingerId, pos, {}, frameDt_, TouchPhase::Began});
    fingers_.push_back({fingerId, pos, 0, true});
}

void Input::FingerMove(int fingerId, Vec2 pos) {
    Touch* t = FindTouch(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    if (pos == t->position) return;
    for (FingerState& f : fingers_) {
        if (f.id != fingerId) continue;
        // The time since the touch last changed: at least one frame, so a slow drag never gives 0.
        if (!f.changedThisFrame) t->deltaTime = std::max(f.sinceChange, frameDt_);
        f.sinceChange = 0;
        f.changedThisFrame = true;
    }
    t->deltaPosition += pos - t->position;
    t->position = pos;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::FingerUp(int fingerId, Vec2 pos) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += pos - t->position;
    t->position = pos;
    t->phase = TouchPhase::Ended;
}

void Input::FingerCancel(int fingerId) {
    if (Touch* t = FindTouch(fingerId)) t->phase = TouchPhase::Canceled;
}

void Input::MouseButton(int button, bool down, Vec2 pos) {
    mousePosition_ = pos;
    if (button >= 0 && button < 3) {
        if (down && !mouseHeld_[button]) mouseDown_[button] = true;
        if (!down && mouseHeld_[button]) mouseUp_[button] = true;
        mouseHeld_[button] = down;
    }
    if (mouseAsTouch_ && button == 0) {
        if (down)
            FingerDown(0, pos);
        else
            FingerUp(0, pos);
    }
}

void Input::MouseMove(Vec2 pos) {
    mousePosition_ = pos;
    if (mouseAsTouch_ && mouseHeld_[0]) FingerMove(0, pos);
}

void Input::KeyDown(Key k) {
    if (k == Key::None || k >= Key::Count) return;
    if (!keysHeld_[size_t(k)]) keysDown_[size_t(k)] = true;  // repeats are ignored
    keysHeld_[size_t(k)] = true;
}

void Input::KeyUp(Key k) {
    if (k == Key::None || k >= Key::Count) return;
    keysHeld_[size_t(k)] = false;
}

void Input::PadDown(PadButton b) {
    if (b != PadButton::None && b < PadButton::Count) padDown_[size_t(b)] = true;
}
void Input::PadUp(PadButton) {}

void Input::SetPlatform(RuntimePlatform p) {
    platform_ = p;
    mouseAsTouch_ = p != RuntimePlatform::Desktop;
}

void Input::Reset() {
    touches_.clear();
    fingers_.clear();
    std::memset(mouseHeld_, 0, sizeof mouseHeld_);
    std::memset(mouseDown_, 0, sizeof mouseDown_);
    std::memset(mouseUp_, 0, sizeof mouseUp_);
    std::memset(keysDown_, 0, sizeof keysDown_);
    std::memset(keysHeld_, 0, sizeof keysHeld_);
    std::memset(padDown_, 0, sizeof padDown_);
    mousePosition_ = {};
    mouseScroll_ = {};
    platform_ = RuntimePlatform::Desktop;
    mouseAsTouch_ = false;
    clipboard_.clear();
    frameDt_ = 1.0f / 60.0f;
}

const char* Input::PlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Desktop: return "desktop";
        case RuntimePlatform::Android: return "android";
        case RuntimePlatform::IOS: return "ios";
    }
    return "desktop";
}

bool Input::ParsePlatform(const std::string& name, RuntimePlatform& out) {
    if (name == "desktop")
        out = RuntimePlatform::Desktop;
    else if (name == "android")
        out = RuntimePlatform::Android;
    else if (name == "ios")
        out = RuntimePlatform::IOS;
    else
        return false;
    return true;
}

}  // namespace rv
