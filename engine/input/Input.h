#pragma once
// What the player did this frame: touches, mouse, keys and gamepad buttons.
// The platform layer (or a script in tests, or the autopilot) feeds it at the start of each frame;
// game code only reads it. Positions are pixels with y up from the bottom-left of the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace rv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;        // pixels, y up
    Vec2 deltaPosition;   // pixels moved since the last frame
    float deltaTime = 0;  // seconds since this touch last changed (never 0 for a moved touch)
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : uint16_t { None, Up, Down, Left, Right, Space, Enter, Escape, Back, W, A, S, D, F11, P, M, Count };

enum class PadButton : uint8_t { None, DpadUp, DpadDown, DpadLeft, DpadRight, A, B, Start, Count };

enum class RuntimePlatform { Desktop, Android, IOS };

class Input {
public:
    // --- Reading (game code) -------------------------------------------------------------------
    [[nodiscard]] static int TouchCount() { return int(touches_.size()); }
    static const Touch& GetTouch(int i) { return touches_[size_t(i)]; }
    static const std::vector<Touch>& Touches() { return touches_; }
    /// Button 0 is the left button.
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition() { return mousePosition_; }
    /// How far the mouse wheel turned this frame, in notches: y up (away from the player) is
    /// positive, x to the right.
    static Vec2 MouseScrollDelta() { return mouseScroll_; }
    /// Went down this frame (key repeat ignored).
    static bool GetKeyDown(Key k) { return keysDown_[size_t(k)]; }
    static bool GetKey(Key k) { return keysHeld_[size_t(k)]; }
    static bool GetPadButtonDown(PadButton b) { return padDown_[size_t(b)]; }
    static RuntimePlatform Platform() { return platform_; }
    static bool IsMobilePlatform() { return platform_ != RuntimePlatform::Desktop; }
    /// The mouse also acts as finger 0 (on by default on the phone platforms).
    static bool MouseAsTouch() { return mouseAsTouch_; }
    /// Text of the clipboard, as last set through the platform.
    static const std::string& ClipboardText() { return clipboard_; }

    // --- Feeding (platform layer, scripts, autopilot) -----------------------------------------
    /// Called once at the start of each frame before new events: clears the per-frame edges and
    /// turns held touches into Stationary (or drops Ended ones). `dt` is this frame's real seconds.
    static void BeginFrame(float dt);
    /// A finger went down, moved or lifted at a pixel position (y up).
    static void FingerDown(int fingerId, Vec2 pos);
    static void FingerMove(int fingerId, Vec2 pos);
    static void FingerUp(int fingerId, Vec2 pos);
    static void FingerCancel(int fingerId);
    static void MouseButton(int button, bool down, Vec2 pos);
    static void MouseMove(Vec2 pos);
    /// The wheel turned by `notches` (added to this frame's delta).
    static void MouseWheel(Vec2 notches) { mouseScroll_ += notches; }
    static void KeyDown(Key k);
    static void KeyUp(Key k);
    static void PadDown(PadButton b);
    static void PadUp(PadButton b);
    static void SetPlatform(RuntimePlatform p);
    static void SetMouseAsTouch(bool on) { mouseAsTouch_ = on; }
    static void SetClipboardText(std::string text) { clipboard_ = std::move(text); }
    /// Back to no input, desktop platform (tests).
    static void Reset();

    static const char* PlatformName(RuntimePlatform p);
    /// "desktop", "android" or "ios"; false when unknown.
    static bool ParsePlatform(const std::string& name, RuntimePlatform& out);

private:
    struct FingerState {
        int id;
        Vec2 pos;
        float sinceChange;
        bool changedThisFrame;
    };
    [[nodiscard]] static Touch* FindTouch(int fingerId);

    static inline std::vector<Touch> touches_;
    static inline std::vector<FingerState> fingers_;
    static inline bool mouseHeld_[3] = {}, mouseDown_[3] = {}, mouseUp_[3] = {};
    static inline Vec2 mousePosition_;
    static inline Vec2 mouseScroll_;
    static inline bool keysDown_[size_t(Key::Count)] = {}, keysHeld_[size_t(Key::Count)] = {};
    static inline bool padDown_[size_t(PadButton::Count)] = {};
    static inline RuntimePlatform platform_ = RuntimePlatform::Desktop;
    static inline bool mouseAsTouch_ = false;
    static inline std::string clipboard_;
    static inline float frameDt_ = 1.0f / 60.0f;
};

}  // namespace rv
