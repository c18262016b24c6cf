#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace rv {

void ToggleGroup::Prune() {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [](const Handle<Selectable>& h) { return !h; }),
                   toggles_.end());
}

void ToggleGroup::Register(Toggle& t) {
    for (const Handle<Selectable>& h : toggles_)
        if (h.Get() == static_cast<Selectable*>(&t)) return;
    toggles_.push_back(Handle<Selectable>(static_cast<Selectable*>(&t)));
}

void ToggleGroup::Unregister(Toggle& t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Handle<Selectable>& h) { return h.Refers(static_cast<Selectable*>(&t)); }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    Prune();
    // A copy: switching a toggle off may run game code that changes the group.
    const std::vector<Handle<Selectable>> now = toggles_;
    for (const Handle<Selectable>& h : now) {
        Toggle* t = static_cast<Toggle*>(h.Get());
        if (!t || t == &toggle || !t->isOn_) continue;
        const bool keep = allowSwitchOff;
        allowSwitchOff = true;  // the others go off even in a group that keeps one on
        t->Set(false, notify);
        allowSwitchOff = keep;
    }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Handle<Selectable>& h : toggles_)
        if (Toggle* t = static_cast<Toggle*>(h.Get()); t && t->isOn_) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    Prune();
    const bool keep = allowSwitchOff;
    allowSwitchOff = true;
    const std::vector<Handle<Selectable>> now = toggles_;
    for (const Handle<Selectable>& h : now)
        if (Toggle* t = static_cast<Toggle*>(h.Get())) t->Set(false, notify);
    allowSwitchOff = keep;
}

int ToggleGroup::ToggleCount() const {
    int n = 0;
    for (const Handle<Selectable>& h : toggles_)
        if (h) ++n;
    return n;
}

void ToggleGroup::Start() {
    Prune();
    if (allowSwitchOff || toggles_.empty()) return;
    Toggle* first = ActiveToggle();
    if (!first) {
        static_cast<Toggle*>(toggles_.front().Get())->SetIsOn(true);
        return;
    }
    NotifyToggleOn(*first);
}

}  // namespace rv
