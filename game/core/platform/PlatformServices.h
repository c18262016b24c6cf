#pragma once
// Analytics events, user properties, haptics and the review prompt.
#include <optional>
#include <string>

#include "game/core/GameTypes.h"

namespace rovanta::platform {

/// The integer of an analytics event that has no parameter (any negative number means none; 0 is a
/// real value, a toggle turned off).
inline constexpr int kNoParameter = -1;

/// An analytics event: with a text parameter when stringValue is set, else with an integer
/// parameter when intValue >= 0, else with none (kNoParameter).
void LogEvent(const std::string& eventName, std::optional<std::string> stringValue, int intValue);
void LogUserProperty(const std::string& propertyName, const std::string& value);
/// A haptic of `kind` through the process's haptics service (made on first use).
void DoHaptic(HapticKind kind);
/// Asks the platform's store for a rating, where there is one.
void ProcessRequestReview();

}  // namespace rovanta::platform
