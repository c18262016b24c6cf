#pragma once
// "FerryScene": the Ferry mode's scene. Until the mode is built it holds only its sea-blue backdrop
// and a home button back to the menu, so the menu's Ferry button leads somewhere and back.
#include "engine/core/World.h"

namespace rovanta {

class FerryScene {
public:
    static constexpr const char* kName = "FerryScene";
    /// Builds the scene's objects into `world` (the scene builder).
    static void Build(rv::World& world);
};

}  // namespace rovanta
