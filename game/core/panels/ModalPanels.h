#pragma once
// The modal panels' entrance and exit, and the swap between a screen and its shop.
namespace rv {
class GameObject;
}

namespace rovanta::panels {

/// How a panel pops in and out. The defaults are the modal panels' pop; a panel that pops its own
/// way says so in one expression, as `ModalPopSettings{.outScale = 0.6f, .seconds = 0.5f}`.
struct ModalPopSettings {
    /// The panel pops in from this scale (to 1) and leaves growing or shrinking to it.
    float outScale = 1.2f;
    /// Seconds of game time of the pop in and of the exit.
    float seconds = 0.2f;
};

/// Pops a modal panel in: scale outScale to 1 and opacity 0 to 1 over the pop's seconds (1.2 and
/// 0.2 s by default); its group takes touches at once (without a group, the alpha of its sprite
/// or image is faded).
void ShowModalCanvasWithAnimation(rv::GameObject& target, const ModalPopSettings& pop = {});
/// Lets a modal panel go: it stops taking touches at once, fades to 0 and scales to outScale over
/// the pop's seconds.
void DismissModalCanvasWithAnimation(rv::GameObject& target, const ModalPopSettings& pop = {});
/// Swaps the screen and the shop at once: isShow hides the main canvas's group and shows the shop
/// canvas (object active, group shown); otherwise the main canvas is shown and the shop hidden
/// and switched off.
void ShowShop(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas, bool isShow);

}  // namespace rovanta::panels
