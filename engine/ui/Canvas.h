#pragma once
// A screen-space canvas: the root of a tree of UI elements, drawn over the world.
//
// The canvas keeps its object at the centre of the screen and scales it from the reference layout
// (1920 x 1080 canvas units) to the screen: the scale factor blends matching the width (0) and the
// height (1) geometrically, so a wider screen with match 1 keeps the layout's height and shows more at
// the sides. Canvases draw in sortingOrder (higher on top); overlay canvases draw above all others
// (the fading overlay of a scene change). A Canvas must sit on a root object with a RectTransform;
// on a nested object it is just part of its parent's tree.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rv {

class RectTransform;

class Canvas : public ComponentT<Canvas> {
public:
    /// Higher draws later (on top) and takes touches first.
    int sortingOrder = 0;
    /// Above every non-overlay canvas whatever its order.
    bool overlay = false;
    /// The layout's own resolution, canvas units.
    Vec2 referenceResolution{1920, 1080};
    /// 0 matches the width, 1 the height, in between blends the two.
    float matchWidthOrHeight = 0.5f;

    /// Screen pixels per canvas unit for a screen of w x h pixels.
    static float ScaleFactorFor(float w, float h, Vec2 reference, float match);
    /// Screen pixels per canvas unit now.
    float ScaleFactor() const;
    /// The canvas size in canvas units now (the screen divided by the scale factor).
    Vec2 Size() const;
    /// Puts the canvas over the current screen (the UI pass calls it each frame); a new screen size
    /// re-lays the tree.
    void Place();
    /// Place, then re-lays the whole tree (the UI pass calls it after a change of layout).
    void Refresh();
    /// A root canvas (not nested in another object).
    bool IsRoot() const;

    /// Enabled root canvases of the current world, in drawing order (bottom first).
    static const std::vector<Canvas*>& SortedCanvases();
    /// The canvas an object belongs to (its nearest root canvas), or null.
    static Canvas* Of(const GameObject& go);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rv
