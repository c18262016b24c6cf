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

/// Builds the canvas into `world`. The home buttons return to the main menu through `levelChanger`;
/// the shop button fades to `shopCanvas`, or, without one, to a stand-in shop built here.
RetryCanvasController& BuildRetryCanvas(rv::World& world, LevelChanger& levelChanger,
                                        rv::GameObject* shopCanvas = nullptr);

}  // namespace rovanta
