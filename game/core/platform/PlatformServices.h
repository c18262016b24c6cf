#pragma once
// Analytics events, user properties, haptics and the review prompt.
#include <optional>
#include <string>

#include "game/core/GameTypes.h"

namespace rovanta::platform {

/// An analytics event: with a text parameter when stringValue is set, else with an integer
/// parameter when intValue >= 0, else with none.
void LogEvent(const std::string& eventName, std::optional<std::string> stringValue, int intValue);
void LogUserProperty(const std::string& propertyName, const std::string& value);
/// A haptic of `kind` through the process's haptics service (made on first use).
void DoHaptic(HapticKind kind);
/// Asks the platform's store for a rating, where there is one.
void ProcessRequestReview();

}  // namespace rovanta::platform
