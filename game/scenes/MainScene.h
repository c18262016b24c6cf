#pragma once
// "MainScene": the menu the game opens on. Its canvas "MainCanvas" holds the backdrop, the title,
// the Drive and Ferry buttons, the bottom row (gift, leaderboard, shop), the settings button with
// its fold-out, the use-headphones hint and the welcome panel; MainSceneController drives it. The
// layout follows the screen's shape: the mode buttons side by side on a landscape screen and one
// above the other on a portrait one.
#include "engine/core/World.h"

namespace rovanta {

class MainScene {
public:
    static constexpr const char* kName = "MainScene";
    /// Builds the scene's objects into `world` (the scene builder).
    static void Build(rv::World& world);
};

}  // namespace rovanta
