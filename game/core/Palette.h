#pragma once
// The game's colours, by name. Every scene, panel and screen takes its colours from here.
#include "engine/core/Math.h"

namespace rovanta::look {

inline constexpr rv::Color kInk = rv::Color::Hex(0x2B2D42);        ///< text, outlines, shadows, dimmers
inline constexpr rv::Color kCloud = rv::Color::Hex(0xFFFFFF);      ///< captions on buttons and the HUD
inline constexpr rv::Color kSun = rv::Color::Hex(0xFFD23F);        ///< coins and highlights
inline constexpr rv::Color kCoral = rv::Color::Hex(0xFF6B6B);      ///< warnings
inline constexpr rv::Color kTangerine = rv::Color::Hex(0xFF9F1C);  ///< the plain buttons of screens without art
inline constexpr rv::Color kBerry = rv::Color::Hex(0xF15BB5);      ///< the doubled coin, timers
inline constexpr rv::Color kSky = rv::Color::Hex(0x5EC8F2);        ///< the menu's sky
inline constexpr rv::Color kSkyLight = rv::Color::Hex(0xA8E4FA);   ///< the far skyline
inline constexpr rv::Color kSea = rv::Color::Hex(0x1E88C7);        ///< Ferry's water
inline constexpr rv::Color kSeaDeep = rv::Color::Hex(0x176DA3);    ///< Ferry's water below the waves
inline constexpr rv::Color kHaze = rv::Color::Hex(0xD6ECF8);       ///< tint of things far off on the horizon
inline constexpr rv::Color kGrass = rv::Color::Hex(0x3E9E4A);      ///< Drive's verge
/// Behind a modal panel: the game shows through, darkened.
inline constexpr rv::Color kDim = kInk.WithAlpha(0.45f);

}  // namespace rovanta::look
