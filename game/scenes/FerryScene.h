#pragma once
// "FerryScene": the ferry mode. The camera, the sky and the far sea with their movers, the wave, coin,
// perk and bubble templates, the ferry with its aura, breezes and smoke, the new-best label, the
// boundary of the play area, the in-game canvas and the scene's music and social objects.
#include "engine/core/World.h"

namespace rovanta {

class FerryScene {
public:
    static constexpr const char* kName = "FerryScene";
    /// Orthographic size of the camera: the view is 10.8 world units high.
    static constexpr float kOrthographicSize = 5.4f;
    /// Physics layers of the scene: waves, bubbles (their points), the ferry, coins and perks, and
    /// the boundary of the play area. Each meets only what it must.
    static constexpr int kWaveLayer = 12;
    static constexpr int kBubbleLayer = 13;
    static constexpr int kFerryLayer = 14;
    static constexpr int kPickupLayer = 15;
    static constexpr int kBoundaryLayer = 16;

    /// Builds the scene's objects into `world` (the scene builder).
    static void Build(rv::World& world);
};

}  // namespace rovanta
