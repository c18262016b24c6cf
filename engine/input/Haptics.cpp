#include "engine/input/Haptics.h"

#include <algorithm>

namespace rv {
namespace {
Haptics::RumbleFn& Backend() {
    static Haptics::RumbleFn fn;
    return fn;
}
}  // namespace

bool Haptics::RumbleGamepad(float strength, int milliseconds) {
    auto& fn = Backend();
    if (!fn || milliseconds <= 0) return false;
    return fn(std::clamp(strength, 0.0f, 1.0f), milliseconds);
}

void Haptics::SetBackend(RumbleFn rumble) { Backend() = std::move(rumble); }

}  // namespace rv
