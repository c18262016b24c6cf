#pragma once
// The shop canvas "ShopCanvas" that the menu and both game scenes lay over their screen: the title,
// the balance, the back button, the facts and skins tabs, the two panels with their scrolling grids
// and tile templates, the help message and the did-you-know message, with a ShopCanvasController
// holding them and every control bound.
namespace rv {
class GameObject;
class World;
}  // namespace rv

namespace rovanta {

class LevelChanger;
class ShopCanvasController;

/// Builds the shop into `world` over `mainCanvas` (the screen it hides while open); its opening and
/// its fade go through `levelChanger`.
ShopCanvasController& BuildShopCanvas(rv::World& world, rv::GameObject& mainCanvas, LevelChanger& levelChanger);

}  // namespace rovanta
