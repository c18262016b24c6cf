#pragma once
// Routes touches (and on the desktop the mouse, unless it already acts as finger 0) to the UI.
//
// Each frame, after Update and before tweens: the canvases are laid out, then every pointer that went
// down, moved or lifted is sent to the element it touches. A touch goes to the topmost element that
// takes it: canvases from the highest sort order (overlay first), within a canvas the last-drawn
// element first. An element takes a touch when it is a raycast target (Graphic::raycastTarget) and
// every group above it blocks touches (CanvasGroup::blocksRaycasts); opacity plays no part, and
// interactable only decides whether the control then reacts (a non-interactable button still stops
// the touch from reaching what lies beneath). See PointerHandler.h for press, release, click and drag.
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerHandler.h"

namespace rv {

class Canvas;

class UiEventSystem final : public System {
public:
    /// Pixels a pointer must move from where it pressed before a drag begins.
    static inline float dragThresholdPixels = 10;

    int Order() const override { return -200; }  // after Update, before tweens and animators
    void AfterUpdate(float dt, float unscaledDt) override;
    void SceneWillUnload() override;

    /// Lays out every canvas (screen size, anchors, layout groups). Run before touches and drawing.
    static void RefreshLayout();
    /// The topmost element that takes a touch at this screen point (pixels), or null.
    static GameObject* RaycastAt(Vec2 pixels);
    /// Whether a touch at this point (pixels) would land on the UI, so game input (a swipe to jump)
    /// can leave it to the buttons.
    static bool IsOverUi(Vec2 pixels) { return RaycastAt(pixels) != nullptr; }
    /// The nearest object from `go` upwards with a component that takes `events` (PointerHandler
    /// mask), or null.
    static GameObject* FindHandler(GameObject* go, unsigned events);
    /// Whether a pointer is pressed on a UI element now (a press that something took).
    bool IsPointerPressed(int pointerId) const;

private:
    struct Pointer {
        int id = 0;
        PointerEventData data;
        Handle<GameObject> press;  // took the press; gets the release
        Handle<GameObject> drag;   // would take a drag
    };
    Pointer* Find(int id);
    void Press(int id, Vec2 pos);
    void Move(Pointer& p, Vec2 pos);
    void Release(int id, Vec2 pos, bool canceled);
    void Send(GameObject* go, unsigned events, void (PointerHandler::*fn)(PointerEventData&), PointerEventData& e);

    std::vector<Pointer> pointers_;
    std::vector<PointerHandler*> scratch_;
};

}  // namespace rv
