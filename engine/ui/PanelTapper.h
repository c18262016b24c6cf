#pragma once
// A built-in player's finger on the UI: once a panel is fully shown and has been for a while (as a
// reader would look at it), it taps a button's centre through the input layer, a finger down and
// up on the next frame. Used by the autopilots to walk tutorials and press replay.
#include "engine/core/Math.h"

namespace rv {

class World;

class PanelTapper {
public:
    /// Frames a shown panel is looked at before its button is tapped.
    explicit PanelTapper(int readFrames = 45, int fingerId = 1) : readFrames_(readFrames), fingerId_(fingerId) {}

    /// Call first in every frame: lifts the finger that went down in the frame before.
    void BeginFrame();
    /// Taps the button at `buttonPath` once the panel at `panelPath` has been shown and interactable
    /// for the read time. False when either does not exist (the caller does something else).
    bool TapWhenShown(World& world, const char* panelPath, const char* buttonPath);
    /// Forget the time a panel has been looked at.
    void Reset() { shownFrames_ = 0; }

private:
    int readFrames_;
    int fingerId_;
    bool held_ = false;
    Vec2 at_{};
    int shownFrames_ = 0;
};

}  // namespace rv
