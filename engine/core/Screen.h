#pragma once
// The drawable surface in pixels, as the platform last reported it.
namespace rv {

class Screen {
public:
    /// Drawable width and height in pixels (high-DPI aware).
    static int Width() { return width_; }
    static int Height() { return height_; }
    /// Set by the platform layer when the window is made or resized (and by tests).
    static void SetSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    static bool Fullscreen() { return fullscreen_; }
    static void SetFullscreenFlag(bool on) { fullscreen_ = on; }

private:
    static inline int width_ = 1280, height_ = 720;
    static inline bool fullscreen_ = false;
};

}  // namespace rv
