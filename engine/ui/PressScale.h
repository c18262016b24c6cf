#pragma once
// The press effect of the game's buttons: while a pointer holds the element it grows to
// pressedScale, and on release (or when a scroll view takes the drag over) it goes back to 1, each
// over `duration` seconds. It reacts to the press itself, whatever the interactable flags, and
// copies of a template each scale themselves. Handlers that decide for themselves when the effect
// plays (a button bound to a controller) call Grow and Shrink.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

namespace rv {

class PressScale : public ComponentT<PressScale>, public PointerHandler {
public:
    /// The usual grow of a pressed button, and the seconds it takes to grow or to shrink back.
    static constexpr float kDefaultScale = 1.1f;
    static constexpr float kDefaultSeconds = 0.2f;

    /// Grows `element` to `scale` over `seconds` of game time.
    static Tween Grow(GameObject& element, float scale = kDefaultScale, float seconds = kDefaultSeconds);
    /// Takes `element` back to its own size over `seconds` of game time.
    static Tween Shrink(GameObject& element, float seconds = kDefaultSeconds);

    PressScale() = default;
    explicit PressScale(float scale, float seconds = kDefaultSeconds) : pressedScale(scale), duration(seconds) {}

    float pressedScale = kDefaultScale;
    /// Seconds to grow and to shrink back.
    float duration = kDefaultSeconds;
    /// On real time: for buttons used while the game is paused.
    bool unscaled = false;

    unsigned HandledPointerEvents() const override { return kPress; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

}  // namespace rv
