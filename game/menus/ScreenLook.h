#pragma once
// The shared look of the game's panels: the palette's colours and the drawings of cards and buttons.
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace rovanta::look {

inline constexpr rv::Color kInk = rv::Color::Hex(0x2B2D42);
inline constexpr rv::Color kCloud = rv::Color::Hex(0xFFFFFF);
inline constexpr rv::Color kSun = rv::Color::Hex(0xFFD23F);
inline constexpr rv::Color kCoral = rv::Color::Hex(0xFF6B6B);
inline constexpr rv::Color kSky = rv::Color::Hex(0x5EC8F2);
/// Behind a modal panel: the game shows through, darkened.
inline constexpr rv::Color kDim = rv::Color::Hex(0x2B2D42, 0.45f);

/// A white card with round corners, drawn nine-sliced at any size.
inline constexpr const char* kCardSprite = "In Game/card";
inline constexpr rv::SliceBorder kCardBorder{48, 48, 48, 48};
/// Round-ended buttons.
inline constexpr const char* kGreenButtonSprite = "In Game/buttonGreen";
inline constexpr const char* kOrangeButtonSprite = "In Game/buttonOrange";
/// A round button's disc.
inline constexpr const char* kRoundButtonSprite = "In Game/roundButton";

}  // namespace rovanta::look
