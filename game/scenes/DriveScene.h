#pragma once
// "DriveScene": the drive mode. The camera, the sky and skyline, the course templates, the hopper with
// its shadow and effects, coins, perks, the score label and the scene's music and social objects.
#include "engine/core/World.h"

namespace rovanta {

class DriveScene {
public:
    static constexpr const char* kName = "DriveScene";
    /// Orthographic size of the camera: the view is 10 world units high.
    static constexpr float kOrthographicSize = 5;
    /// The visible road surface lies this far (world units) below the road level the pieces and the
    /// hopper's centre are placed at.
    static constexpr float kRoadSurfaceDrop = 0.45f;
    /// Physics layers: course pieces, the hopper, the driver's trigger area, coins and perks.
    static constexpr int kCourseLayer = 8;
    static constexpr int kHopperLayer = 9;
    static constexpr int kDriverLayer = 10;
    static constexpr int kPickupLayer = 11;

    /// Builds the scene's objects into `world` (the scene builder).
    static void Build(rv::World& world);
};

}  // namespace rovanta
