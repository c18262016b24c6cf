/*
 * Translates a kind of feedback into a rumble strength and length and plays it on a gamepad.
 * Trigger counts the call, looks the pulse up in PulseFor and passes it to the engine; when the
 * engine reports that it did not rumble, the kind's name goes to the debug log instead.
 */
#include "game/core/platform/HapticFeedback.h"

#include "engine/core/Log.h"
#include "engine/input/Haptics.h"

namespace rovanta {
namespace {
const char* KindName(HapticKind kind) {
    switch (kind) {
        case HapticKindSelection: return "selection";
        case HapticKindLightImpact: return "light impact";
        case HapticKindMediumImpact: return "medium impact";
        case HapticKindHeavyImpact: return "heavy impact";
        case HapticKindSuccess: return "success";
        case HapticKindWarning: return "warning";
        case HapticKindFailure: return "failure";
        case HapticKindNone: return "none";
    }
    // Reached only by a value outside the listed kinds, for instance an integer cast to the enum.
    return "unknown";
}
}  // namespace

HapticFeedback::Pulse HapticFeedback::PulseFor(HapticKind kind) {
    // A coin is a tick you barely notice; a crash is the one that should be felt.
    switch (kind) {
        case HapticKindSelection: return {0.15f, 15};
        case HapticKindLightImpact: return {0.3f, 20};
        case HapticKindMediumImpact: return {0.5f, 30};
        case HapticKindHeavyImpact: return {0.85f, 45};
        case HapticKindSuccess: return {0.6f, 80};
        case HapticKindWarning: return {0.7f, 120};
        case HapticKindFailure: return {1.0f, 200};
        case HapticKindNone: return {0.0f, 0};
    }
    // An unlisted value gets a zero length, which Trigger treats as nothing to play.
    return {0.0f, 0};
}

void HapticFeedback::Trigger(HapticKind kind) {
    // Counted before the length is tested, so the none kind and pulses without a gamepad count
    // too.
    ++triggers_;
    const Pulse p = PulseFor(kind);
    if (p.milliseconds <= 0) return;
    if (!rv::Haptics::RumbleGamepad(p.strength, p.milliseconds))
        RV_LOG_DEBUG("HAPTICS", "%s (no gamepad to rumble)", KindName(kind));
}

}  // namespace rovanta
