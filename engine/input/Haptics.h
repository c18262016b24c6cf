#pragma once
// Rumble on the player's gamepad. The platform layer plugs in the device; with none (headless,
// no gamepad connected) a rumble does nothing and says so by returning false.
#include <functional>

namespace rv {

class Haptics {
public:
    Haptics() = delete;
    /// Rumbles a connected gamepad at `strength` (0 to 1) for `milliseconds`. False when there is
    /// no gamepad that can rumble.
    static bool RumbleGamepad(float strength, int milliseconds);

    using RumbleFn = std::function<bool(float strength, int milliseconds)>;
    /// Set by the platform layer; empty removes it.
    static void SetBackend(RumbleFn rumble);
};

}  // namespace rv
