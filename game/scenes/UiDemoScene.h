#pragma once
// "UiDemo": a screen that shows what the engine's canvases can do: pictures in the world behind a
// canvas, labels in each of the game's scripts, a button, a switch, a scrolling row of tiles and a
// clock-sweep timer. It stands as the opening scene until the game's own scenes exist.
#include "engine/core/World.h"

namespace rovanta {

class UiDemoScene {
public:
    static constexpr const char* kName = "UiDemo";
    /// Builds the scene's objects into `world` (the scene builder).
    static void Build(rv::World& world);
};

}  // namespace rovanta
