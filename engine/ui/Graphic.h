#pragma once
// The base of UI elements that draw (images, labels): a colour, and whether the element catches
// touches (a raycast target). The UI pass draws graphics in tree order, parents before children and
// siblings in order, so later ones lie on top; touches go the other way round.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace rv {

class Renderer;
class RectTransform;

class Graphic : public Component {
public:
    /// Multiplied with what is drawn; alpha also by every group above.
    Color color = Color::White();
    /// Catches touches over its rectangle (images: on; labels: off).
    bool raycastTarget = true;

    /// Sets only the alpha of the colour.
    void SetAlpha(float a) { color.a = a; }
    /// The element's rectangle (null when its object has none).
    RectTransform* rectTransform() const;
    /// Whether the screen point (pixels) lies on this element for touches.
    virtual bool HitTest(Vec2 pixels) const;
    /// Draws with the opacity inherited from the groups above (0..1). Called by the UI pass only.
    virtual void DrawUi(Renderer& renderer, float inheritedAlpha) = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

}  // namespace rv
