#pragma once
// The short notice after sharing: a message at the bottom of the screen that stays for a moment and
// fades out on real time (so it also goes while the game is paused), then removes itself. It lets
// every touch through.
#include <string>

#include "engine/core/Component.h"

namespace rv {
class World;
}

namespace rovanta {

class ShareNotice : public rv::ComponentT<ShareNotice> {
public:
    /// Seconds the notice stays fully shown, then seconds of its fade.
    static constexpr float kHoldSeconds = 1.5f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kSortingOrder = 600;

    /// Shows `message` in `world` for `holdSeconds` before it fades; a notice already up shows the
    /// new message and starts again.
    static ShareNotice& Show(rv::World& world, const std::string& message, float holdSeconds = kHoldSeconds);
    /// The notice on screen, or null.
    static ShareNotice* Current();
    const std::string& Message() const;
};

}  // namespace rovanta
