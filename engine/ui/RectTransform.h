#pragma once
// The rectangle of a UI element, laid out against its parent's rectangle.
//
// Units are canvas units (reference pixels of the 1920 x 1080 layout); the canvas scales them to
// screen pixels. The element's Transform keeps the pivot's place relative to the parent's pivot
// (localPosition), its rotation and its scale, so tweens that move, turn or scale an object work on UI
// elements unchanged, and children inherit all three. World positions of UI objects are screen pixels
// (y up from the bottom-left).
//
// Layout, per axis: the anchors pick a span of the parent rect (min = max: a point); the element is
// that span plus sizeDelta wide; the anchor reference point is the span lerped by the pivot; the pivot
// sits anchoredPosition away from it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rv {

class RectTransform : public ComponentT<RectTransform> {
public:
    // --- Layout values ----------------------------------------------------------------------------
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    /// Anchors as fractions of the parent rect, 0..1 (lower-left 0,0).
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchorMin(Vec2 a) { SetAnchors(a, anchorMax_); }
    void SetAnchorMax(Vec2 a) { SetAnchors(anchorMin_, a); }
    /// The point the element turns and scales about, as a fraction of its own rect (0.5, 0.5 centre).
    Vec2 pivot() const { return pivot_; }
    /// The anchored position is kept, so the rect moves around the pivot's place.
    void SetPivot(Vec2 p);
    /// Size added to the anchor span, canvas units.
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s);
    /// The pivot's offset from the anchor reference point, canvas units.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    /// Sets the width and height in canvas units, whatever the anchors.
    void SetSize(Vec2 size);
    /// Anchors at one point with pivot, position and size in one call (the usual fixed-size element).
    void Place(Vec2 anchor, Vec2 pivot, Vec2 anchoredPosition, Vec2 size);
    /// Sizes and moves the element so its rect covers `r`, given in the parent's space (canvas units,
    /// the parent's pivot at the origin), whatever the anchors. Layout groups place children with it.
    void SetRectInParent(Rect r);
    /// Stretches over the parent with these insets (canvas units) from its left, bottom, right, top.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // --- Reading the result -------------------------------------------------------------------------
    /// The rect in the element's own space (pivot at the origin), canvas units.
    Rect rect() const;
    Vec2 size() const;
    /// The four corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec2 out[4]) const;
    /// The bounding box of the corners, screen pixels.
    Rect ScreenRect() const;
    /// The pivot in screen pixels.
    Vec2 ScreenPosition() const;
    /// Whether a screen point (pixels) lies inside the rect, following rotation and scale.
    bool ContainsScreenPoint(Vec2 pixels) const;
    /// A screen point (pixels) in this element's own space (canvas units, pivot at the origin).
    Vec2 ScreenToLocal(Vec2 pixels) const;

    /// The parent's RectTransform, or null at a canvas root.
    RectTransform* ParentRect() const;
    /// The rect of the parent in the parent's space (a zero rect at the origin when there is none).
    Rect ParentLocalRect() const;
    /// Re-applies anchoring after the parent's rect changed, for this element and every descendant,
    /// so anchored positions are kept. Setters call it themselves; the UI pass calls it after any
    /// change of layout. After a change of parent (SetParent, a copy under another parent) the local
    /// position is kept instead, as the object tree promises.
    void RefreshTree();

    /// Rises whenever any element's anchors, pivot or size change, an element comes or goes, or a
    /// child of a layout group is moved: the UI pass lays the canvases out again only then.
    static uint32_t LayoutVersion() { return layoutVersion_; }
    /// Something else the layout depends on changed (a canvas or layout group came or went).
    static void NoteLayoutChanged() { ++layoutVersion_; }

    void OnEnable() override { NoteLayoutChanged(); }
    void OnDisable() override { NoteLayoutChanged(); }

private:
    Vec2 AnchorReference(const Rect& parent) const;
    void RefreshChildren();
    // The same walk with the parent's rectangle already known, so no level asks its parents again.
    void RefreshTreeIn(const Rect& parentRect);
    void RefreshChildrenIn(const Rect& ownRect);
    Rect RectIn(const Rect& parentRect) const;
    ObjectId ParentId() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchorRef_{};      // the anchor reference point the local position was last laid out against
    ObjectId refParent_{};  // the parent that point belonged to
    static inline uint32_t layoutVersion_ = 0;
};

}  // namespace rv
