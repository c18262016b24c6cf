#pragma once
// The base of controls (buttons, toggles): an interactable flag of its own, and whether it is
// pressed now. A control reacts only while it and every group above it are interactable; when it
// does not react it still takes the touches that land on its graphic, so they never reach what lies
// beneath.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace rv {

class Selectable : public Component, public PointerHandler {
public:
    /// The control's own switch.
    bool interactable = true;

    /// Own flag, every group above, and the component active.
    bool IsInteractable() const;
    /// Held down by a pointer now.
    bool IsPressed() const { return pressed_; }

    unsigned HandledPointerEvents() const override { return kPress | kClick; }
    void OnDisable() override { pressed_ = false; }

protected:
    Selectable() = default;
    Selectable(const Selectable& o) : Component(o), interactable(o.interactable) {}
    bool pressed_ = false;
};

}  // namespace rv
