#pragma once
// The haptic feedback service: plays one of the eight kinds of feedback. On the desktop that is a
// rumble of a connected gamepad; with none, a debug log line.
#include "game/core/GameTypes.h"

namespace rovanta {

class HapticFeedback {
public:
    /// Strength (0 to 1) and length of the rumble that stands for a kind; 0 ms for none.
    struct Pulse {
        float strength;
        int milliseconds;
    };
    static Pulse PulseFor(HapticKind kind);

    /// Plays `kind`. Nothing is reported back.
    void Trigger(HapticKind kind);
    /// Kinds played since this object was made (tests and the stats line).
    int TriggerCount() const { return triggers_; }

private:
    int triggers_ = 0;
};

}  // namespace rovanta
