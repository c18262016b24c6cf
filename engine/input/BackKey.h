#pragma once
// The phone's back button, and Esc on the desktop, as one key. Each frame it goes down, the handlers
// of the scene are asked in turn, the highest layer first, until one acts: a message closes before the
// shop under it, the shop before the game screen under that.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace rv {

class BackKeyHandler : public ComponentT<BackKeyHandler> {
public:
    /// Handlers of higher layers are asked first; among equals, the one made first.
    int layer = 0;
    /// Asked when the back key goes down; returns true when it acted, and the key is then taken.
    std::function<bool()> onBack;

    /// The back key (Esc or the phone's back button) went down this frame.
    static bool Pressed();

    /// Before the scene's controllers, so a key taken here is not read again below.
    int ExecutionOrder() const override { return -90; }
    void Update() override;

private:
    static inline uint64_t dispatchedFrame_ = ~uint64_t{0};
};

}  // namespace rv
