#pragma once
// A scroll view: a viewport (clipped with a RectMask) and a content rectangle inside it that the
// player drags. A drag that begins on a child (a tile's button) is taken over by the scroll view once
// it passes the drag threshold: the child is released and gets no click. After the finger lifts the
// content coasts and slows down (inertia); it never leaves its bounds (Clamped) or springs back to
// them (Elastic). The mouse wheel scrolls it too. Runs on real time, so it scrolls during a pause.
//
// The content must be a child of the viewport. normalizedPosition is 0..1 per axis: x 0 shows the
// content's left end, 1 its right end; y 0 its bottom, 1 its top.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace rv {

enum class ScrollMovement : uint8_t { Unrestricted, Elastic, Clamped };

class ScrollRect : public ComponentT<ScrollRect>, public PointerHandler {
public:
    Handle<RectTransform> content;
    /// The clipping window; empty: this object's own rectangle.
    Handle<RectTransform> viewport;
    bool horizontal = true, vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    /// Seconds an Elastic view takes to spring back (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    /// The share of coasting speed kept after one second.
    float decelerationRate = 0.135f;
    /// Canvas units the content moves for one notch of the mouse wheel.
    float scrollSensitivity = 120;
    /// Raised with normalizedPosition whenever the content moved.
    UiEvent<Vec2> onValueChanged;

    Vec2 normalizedPosition() const;
    /// Scrolls at once (stops any coasting). Values outside 0..1 are clamped. A layout group on the
    /// content is applied first, so tiles added in the same frame count.
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    /// Coasting speed, canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    /// A finger is dragging the content now.
    bool IsDragging() const { return dragging_; }

    unsigned HandledPointerEvents() const override { return kDrag | kScroll; }
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    /// The mouse wheel moves the content, never past its bounds (and stops any coasting).
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
    };
    RectTransform* View() const;
    /// The content's rect in the viewport's space, grown to the view where it is smaller.
    bool ContentBounds(Bounds& content, Bounds& view) const;
    /// How far the content must move (viewport units) to sit inside the view after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    /// Content position in the viewport's space (its parent's anchored position when the content is
    /// the viewport's child).
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 p);

    Vec2 velocity_{};
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 previousPosition_{};
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

}  // namespace rv
