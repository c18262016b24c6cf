#pragma once
// A button: press, release and click events. Press and release reach the button even when the
// pointer has left it; a click needs the release over the button and no drag (a scroll view that
// takes over the drag releases the button without a click).
//
//   auto& b = go.AddComponent<Button>();
//   b.onClick.AddListener([this] { OnReplayButtonTapped(); });
//   b.onPress.AddListener([g = Handle<GameObject>(go)] { ... grow to 1.1 ... });
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace rv {

class Button : public ComponentT<Button, Selectable> {
public:
    /// Pressed and released over the button, no drag, interactable throughout.
    UiEvent<> onClick;
    /// A pointer went down on it (while interactable).
    UiEvent<> onPress;
    /// The pointer that pressed it lifted (anywhere) or a drag took it over.
    UiEvent<> onRelease;

    /// Raises onClick as a tap would (nothing when not interactable).
    void Click();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace rv
