#include "engine/ui/PressScale.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace rv {

void PressScale::OnPointerDown(PointerEventData&) {
    tween::Scale(gameObject(), pressedScale, duration).SetUnscaled(unscaled);
}

void PressScale::OnPointerUp(PointerEventData&) { tween::Scale(gameObject(), 1.0f, duration).SetUnscaled(unscaled); }

}  // namespace rv
