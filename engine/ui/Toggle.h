#pragma once
// A toggle: on or off, flipped by a click. Setting it from code raises onValueChanged exactly when the
// value changes (SetIsOnWithoutNotify never does). In a toggle group, switching one on switches the
// others off, and a group that does not allow switching off keeps its last toggle on.
//
//   auto& t = go.AddComponent<Toggle>();
//   t.SetGroup(&group); t.graphic = checkmarkImage;
//   t.onValueChanged.AddListener([this](bool on) { if (on) ShowSkins(); });
#include "engine/core/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiEvent.h"

namespace rv {

class Toggle : public ComponentT<Toggle, Selectable> {
public:
    /// Raised with the new value whenever it changes, by a click or from code.
    UiEvent<bool> onValueChanged;
    /// Shown (alpha 1) while on, hidden (alpha 0) while off: a check mark, a highlight.
    Handle<Graphic> graphic;

    bool isOn() const { return isOn_; }
    /// Sets the value; raises onValueChanged when it changed.
    void SetIsOn(bool on);
    /// Sets the value silently (the group still switches the others off, silently too).
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const;
    /// Joins `group` (null: leaves it). Joining while on switches the group's others off.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic() const;

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace rv
