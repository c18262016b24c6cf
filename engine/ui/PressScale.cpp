#include "engine/ui/PressScale.h"

#include "engine/core/GameObject.h"

namespace rv {

Tween PressScale::Grow(GameObject& element, float scale, float seconds) {
    return tween::Scale(element, scale, seconds);
}

Tween PressScale::Shrink(GameObject& element, float seconds) { return tween::Scale(element, 1.0f, seconds); }

void PressScale::OnPointerDown(PointerEventData&) { Grow(gameObject(), pressedScale, duration).SetUnscaled(unscaled); }

void PressScale::OnPointerUp(PointerEventData&) { Shrink(gameObject(), duration).SetUnscaled(unscaled); }

}  // namespace rv
