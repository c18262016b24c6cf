#pragma once
// The press effect of the game's buttons: while a pointer holds the element it grows to
// pressedScale, and on release (or when a scroll view takes the drag over) it goes back to 1, each
// over `duration` seconds. It reacts to the press itself, whatever the interactable flags, and
// copies of a template each scale themselves.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace rv {

class PressScale : public ComponentT<PressScale>, public PointerHandler {
public:
    PressScale() = default;
    explicit PressScale(float scale, float seconds = 0.2f) : pressedScale(scale), duration(seconds) {}

    float pressedScale = 1.1f;
    /// Seconds to grow and to shrink back.
    float duration = 0.2f;
    /// On real time: for buttons used while the game is paused.
    bool unscaled = false;

    unsigned HandledPointerEvents() const override { return kPress; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

}  // namespace rv
