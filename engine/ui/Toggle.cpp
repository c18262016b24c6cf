#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace rv {

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    const bool before = isOn_;
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        // A group that must keep one on keeps this one on when it would leave none.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() const {
    if (Graphic* gr = graphic.Get()) gr->color.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = g;
    if (g && IsActiveAndEnabled()) {
        g->Register(*this);
        if (isOn_) g->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

void Toggle::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) g->Register(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::RemapReferences(const CloneMap& map) {
    group_ = map.Remap(group_);
    graphic = map.Remap(graphic);
}

}  // namespace rv
