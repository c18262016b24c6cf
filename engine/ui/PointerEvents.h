#pragma once
// Press, release and click events of any UI element (an image, a tile), raised whatever the
// interactable flags say: for press effects and taps that game code wants to see itself.
//
//   auto& pe = tile.AddComponent<PointerEvents>();
//   pe.onUp.AddListener([this](PointerEventData& e) { if (!e.dragging) OnToggleTap(); });
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace rv {

class PointerEvents : public ComponentT<PointerEvents>, public PointerHandler {
public:
    UiEvent<PointerEventData&> onDown;
    UiEvent<PointerEventData&> onUp;
    UiEvent<PointerEventData&> onClick;

    unsigned HandledPointerEvents() const override { return kPress | kClick; }
    void OnPointerDown(PointerEventData& e) override { onDown.Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { onUp.Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { onClick.Invoke(e); }
};

}  // namespace rv
