#pragma once
// The modal panels' entrance and exit, and the swap between a screen and its shop.
namespace rv {
class GameObject;
}

namespace rovanta::panels {

/// Pops a modal panel in: scale 1.2 to 1 and opacity 0 to 1 over 0.2 s of game time; its group
/// takes touches at once (without a group, the alpha of its sprite or image is faded).
void ShowModalCanvasWithAnimation(rv::GameObject& target);
/// Lets a modal panel go: it stops taking touches at once, fades to 0 and grows to 1.2 over 0.2 s.
void DismissModalCanvasWithAnimation(rv::GameObject& target);
/// Swaps the screen and the shop at once: isShow hides the main canvas's group and shows the shop
/// canvas (object active, group shown); otherwise the main canvas is shown and the shop hidden
/// and switched off.
void ShowShop(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas, bool isShow);

}  // namespace rovanta::panels
