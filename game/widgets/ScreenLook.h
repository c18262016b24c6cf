#pragma once
// The shared look of the game's panels: the drawings of cards and buttons, over the palette.
#include "engine/ui/Image.h"
#include "game/core/Palette.h"

namespace rovanta::look {

/// A white card with round corners, drawn nine-sliced at any size.
inline constexpr const char* kCardSprite = "In Game/card";
inline constexpr rv::SliceBorder kCardBorder{48, 48, 48, 48};
/// Round-ended buttons.
inline constexpr const char* kGreenButtonSprite = "In Game/buttonGreen";
inline constexpr const char* kOrangeButtonSprite = "In Game/buttonOrange";
/// A round button's disc.
inline constexpr const char* kRoundButtonSprite = "In Game/roundButton";

}  // namespace rovanta::look
