#pragma once
// The in-game canvas "RetryCanvas" of both game scenes, laid out the same in each: the HUD, the pause,
// game-over, tutorial and message panels, the flash, the coin counter and the tutorial's seven
// demonstrations, with a RetryCanvasController holding them and every button bound.
namespace rv {
class GameObject;
class World;
}  // namespace rv

namespace rovanta {

class LevelChanger;
class RetryCanvasController;

/// What differs between the scenes that hold the canvas.
struct RetryCanvasSettings {
    /// The shop the shop button fades to; none builds a stand-in shop.
    rv::GameObject* shopCanvas = nullptr;
    /// How high the scene's vehicle reaches at a crash, as a share of the view's height from its
    /// bottom: on a portrait screen the game-over card stays above it.
    float vehiclesTop = 0.5f;
    /// The scene's vehicle: on a landscape screen the game-over panel steps aside when it would
    /// cover where the vehicle crashed.
    rv::GameObject* vehicle = nullptr;
};

/// Builds the canvas into `world`. The home buttons return to the main menu through `levelChanger`.
RetryCanvasController& BuildRetryCanvas(rv::World& world, LevelChanger& levelChanger,
                                        const RetryCanvasSettings& settings = {});

}  // namespace rovanta
