#pragma once
// What the UI's event system tells the elements a pointer (finger or mouse) touches.
//
// A press goes to the nearest object, from the touched element up through its parents, that has a
// component handling presses; every such component of that object gets it. The press stays with that
// object until the pointer lifts, wherever the pointer goes, and the release reaches it there. A click
// follows when the pointer lifts over the same object and no drag began. A drag goes to the nearest
// object handling drags (a scroll view): once the pointer has moved past the drag threshold, the drag
// begins there, the pressed object gets its release at once (dragging set) and no click follows.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace rv {

/// One pointer's state as handlers see it. Positions are screen pixels, y up.
struct PointerEventData {
    /// The finger's id; the mouse is kMousePointerId.
    int pointerId = 0;
    Vec2 position;
    /// Movement since the last frame, pixels.
    Vec2 delta;
    Vec2 pressPosition;
    /// A drag has begun for this press (then no click follows).
    bool dragging = false;
    /// The press can still end in a click.
    bool eligibleForClick = false;
    /// The element that was touched (the topmost raycast target), and the object that took the press.
    Handle<GameObject> pointerCurrentRaycast;
    Handle<GameObject> pointerPress;
    /// The mouse wheel's turn this frame, notches (y positive away from the player).
    Vec2 scrollDelta;
};

/// The mouse's pointer id on the desktop (when it is not already finger 0).
inline constexpr int kMousePointerId = -1;

/// Mixed into components that react to pointers; each override says which events it takes.
class PointerHandler {
public:
    enum Events : unsigned {
        kPress = 1,   // OnPointerDown and OnPointerUp
        kClick = 2,   // OnPointerClick
        kDrag = 4,    // OnInitializePotentialDrag, OnBeginDrag, OnDrag, OnEndDrag
        kScroll = 8,  // OnScroll: the mouse wheel over the element
    };
    virtual ~PointerHandler() = default;
    /// Which events this component takes (a mask of Events).
    virtual unsigned HandledPointerEvents() const = 0;
    virtual void OnPointerDown(PointerEventData& e) {}
    virtual void OnPointerUp(PointerEventData& e) {}
    virtual void OnPointerClick(PointerEventData& e) {}
    /// A press landed below a drag handler: a good moment to stop any coasting.
    virtual void OnInitializePotentialDrag(PointerEventData& e) {}
    virtual void OnBeginDrag(PointerEventData& e) {}
    virtual void OnDrag(PointerEventData& e) {}
    virtual void OnEndDrag(PointerEventData& e) {}
    virtual void OnScroll(PointerEventData& e) {}
};

}  // namespace rv
