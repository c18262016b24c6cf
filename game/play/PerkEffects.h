#pragma once
// The perks as both vehicles run them: Magnet and Defence share one state and one clock (taking one
// replaces the other), X2 runs beside either. The vehicle shows the aura state these ask for.
#include "engine/core/GameObject.h"
#include "game/core/GameTypes.h"

namespace rovanta::perks {

/// Seconds each perk lasts.
struct Durations {
    float magnet = 12, defence = 12, x2 = 12;
};
/// The aura blinks in the last seconds of Magnet or Defence.
inline constexpr float kAuraBlinkSeconds = 2.5f;

/// Counts the perk clocks down by `dt` seconds; the aura state to ask for this frame, or nullptr.
const char* ProcessPerksEffectDuration(float dt);
/// Takes `perk` (a perk object) if it is of a real kind: its state and clock, its sound, a success
/// haptic, and the perk removed from the live list and destroyed. The aura state it starts (nullptr
/// for X2), and false in `taken` for a perk of no kind, which stays.
const char* TakePerk(rv::GameObject& perk, PerkType type, const Durations& durations, bool& taken);

}  // namespace rovanta::perks
