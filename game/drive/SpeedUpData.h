#pragma once
// One row of the drive course's speed-up table: the scroll speed and jump timing that take effect
// when the score reaches scoreWhenSpeedUp.
#include <cstdint>

namespace rovanta {

struct SpeedUpData {
    /// Scroll speed of the course, world units per second.
    float hopperSpeed;
    /// Seconds of each half of a jump (rise, fall).
    float jumpingSpeed;
    int32_t scoreWhenSpeedUp;

    constexpr SpeedUpData(float aHopperSpeed, float aJumpingSpeed, int32_t aScoreWhenSpeedUp)
        : hopperSpeed(aHopperSpeed), jumpingSpeed(aJumpingSpeed), scoreWhenSpeedUp(aScoreWhenSpeedUp) {}
};

}  // namespace rovanta
