#pragma once
// Tweens of UI values: group opacity, image and label alpha and colour, anchored position, and the
// press effect of buttons. Each takes the element's object as its target, so it stops untouched when
// the object is destroyed. Durations are seconds; chain SetUnscaled() for tweens that run in a pause.
//
//   UiTweens::Fade(*panelGroup, 1, 0.2f);
// For the press effect of buttons see PressScale.
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rv {

class UiTweens {
public:
    /// A group's opacity to `to`.
    static Tween Fade(CanvasGroup& group, float to, float duration);
    /// An image's or label's alpha to `to` (its colour kept).
    static Tween Fade(Graphic& graphic, float to, float duration);
    /// An image's or label's whole colour.
    static Tween Colorize(Graphic& graphic, Color to, float duration);
    /// The anchored position (canvas units) to `to`.
    static Tween AnchorMove(RectTransform& rect, Vec2 to, float duration);
};

}  // namespace rv
