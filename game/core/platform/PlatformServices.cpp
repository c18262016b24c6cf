// Analytics events, user properties, haptics and the review prompt, as Utilities offers them.
#include "game/core/platform/PlatformServices.h"

#include <memory>

#include "game/core/Utilities.h"
#include "game/core/platform/AnalyticsLog.h"
#include "game/core/platform/HapticFeedback.h"

namespace rovanta::platform {

void LogEvent(const std::string& eventName, std::optional<std::string> stringValue, int intValue) {
    // The parameter is named after the event. A text wins over the number; a negative number means
    // the event has none (callers pass -1), while 0 is a real value (a toggle turned off).
    if (stringValue)
        AnalyticsLog::LogEvent(eventName, eventName, *stringValue);
    else if (intValue < 0)
        AnalyticsLog::LogEvent(eventName);
    else
        AnalyticsLog::LogEvent(eventName, eventName, int32_t(intValue));
}

void LogUserProperty(const std::string& propertyName, const std::string& value) {
    AnalyticsLog::SetUserProperty(propertyName, value);
}

void DoHaptic(HapticKind kind) {
    // Made on first use and kept for the process; Utilities::hapticFeedback points at it.
    static std::unique_ptr<HapticFeedback> service;
    if (!Utilities::hapticFeedback) {
        service = std::make_unique<HapticFeedback>();
        Utilities::hapticFeedback = service.get();
    }
    Utilities::hapticFeedback->Trigger(kind);
}

void ProcessRequestReview() {
    // No store to ask on this platform.
}

}  // namespace rovanta::platform
