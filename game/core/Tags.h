#pragma once
// Every tag the game gives its colliders, in one place. Contact handlers compare against these
// constants; a test checks that the scenes tag their objects with nothing else.
#include <array>

namespace rovanta {

struct Tags {
    Tags() = delete;

    /// A road tile: the hopper lands and drives on it.
    static constexpr const char* kGround = "ground";
    /// A water tile or a pothole: it swallows a hopper that is not diving or jumping up.
    static constexpr const char* kWater = "water";
    /// An obstacle standing on the road: it stops the hopper.
    static constexpr const char* kWall = "wall";
    /// A coin on the course.
    static constexpr const char* kCoin = "coin";
    /// A perk on the course.
    static constexpr const char* kPerk = "perk";
    /// A falling bubble of Ferry mode.
    static constexpr const char* kBubble = "lobster";

    /// Every tag above, once each.
    static constexpr std::array kAll = {kGround, kWater, kWall, kCoin, kPerk, kBubble};
};

}  // namespace rovanta
