#pragma once
// What a scene fade asks of the shop canvas once the overlay covers the screen and the canvases have
// been swapped: finish preparing the shop, then uncover it (LevelChanger::ShowShop with false).
#include "engine/core/Component.h"

namespace rovanta {

class ShopCanvas : public rv::Component {
public:
    /// Prepares the shop; ends by asking the scene's LevelChanger to fade its overlay out.
    virtual void ShowShop() = 0;
};

}  // namespace rovanta
