#pragma once
// Keeps at most one of its toggles on. Without allowSwitchOff one stays on: the first when the group
// starts with none on, and tapping the one that is on leaves it on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace rv {

class Toggle;

class ToggleGroup : public ComponentT<ToggleGroup> {
public:
    /// Tapping the toggle that is on may switch it off, leaving none on.
    bool allowSwitchOff = false;

    /// `toggle` is on now: every other toggle of the group goes off (raising their events when
    /// `notify`).
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    /// The first toggle that is on, or null.
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    /// Live member toggles, in the order they joined.
    int ToggleCount() const;

    void Start() override;

    ToggleGroup() = default;
    // A copy starts empty: the copied toggles join it as they wake.
    ToggleGroup(const ToggleGroup& o) : ComponentT(o), allowSwitchOff(o.allowSwitchOff) {}

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    void Prune();
    std::vector<Handle<Selectable>> toggles_;  // every one a Toggle
};

}  // namespace rv
