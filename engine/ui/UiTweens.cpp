#include "engine/ui/UiTweens.h"

#include "engine/core/GameObject.h"

namespace rv {

Tween UiTweens::Fade(CanvasGroup& group, float to, float duration) {
    Handle<CanvasGroup> g = &group;
    return tween::ObjectFloat(
        group.gameObject(), [g] { return g ? g->alpha : 0.0f; },
        [g](float a) {
            if (g) g->alpha = a;
        },
        to, duration);
}

Tween UiTweens::Fade(Graphic& graphic, float to, float duration) {
    Handle<Graphic> g = &graphic;
    return tween::ObjectFloat(
        graphic.gameObject(), [g] { return g ? g->color.a : 0.0f; },
        [g](float a) {
            if (g) g->color.a = a;
        },
        to, duration);
}

Tween UiTweens::Colorize(Graphic& graphic, Color to, float duration) {
    Handle<Graphic> g = &graphic;
    return tween::ObjectColor(
        graphic.gameObject(), [g] { return g ? g->color : Color::Clear(); },
        [g](Color c) {
            if (g) g->color = c;
        },
        to, duration);
}

Tween UiTweens::AnchorMove(RectTransform& rect, Vec2 to, float duration) {
    Handle<RectTransform> r = &rect;
    return tween::To([r] { return r ? r->anchoredPosition() : Vec2{}; },
                     [r](Vec2 p) {
                         if (r) r->SetAnchoredPosition(p);
                     },
                     to, duration)
        .SetTarget(rect.gameObject());
}

}  // namespace rv
