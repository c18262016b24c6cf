#pragma once
// "GiftScene": the daily gift wheel. Its canvas "GiftCanvas" holds the backdrop, the wheel with its
// eight prizes, the pointer, the title and the how-to line, the coin counter, the prize panel
// "StarPanel" and the did-you-know panel for a won fact; GiftSceneController drives it. On a
// landscape screen the wheel stands left of the texts, on a portrait one between them.
#include "engine/core/World.h"

namespace rovanta {

class GiftScene {
public:
    static constexpr const char* kName = "GiftScene";
    /// Builds the scene's objects into `world` (the scene builder).
    static void Build(rv::World& world);
};

}  // namespace rovanta
