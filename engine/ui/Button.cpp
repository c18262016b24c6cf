#include "engine/ui/Button.h"

namespace rv {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    onPress.Invoke();
}

void Button::OnPointerUp(PointerEventData&) {
    if (!pressed_) return;
    pressed_ = false;
    onRelease.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace rv
