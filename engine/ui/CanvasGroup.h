#pragma once
// Group settings of a panel or control, applied to it and all its children: opacity multiplies down
// the tree; interactable and blocks-touches hold only while every group above allows them.
// Whether an element takes touches is never decided by opacity: a panel at opacity 0 that blocks
// touches still takes them.
#include "engine/core/Component.h"

namespace rv {

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    /// Opacity 0..1, multiplied into everything drawn below.
    float alpha = 1;
    /// Controls below react to touches.
    bool interactable = true;
    /// Elements below can take touches at all (off: touches pass through to what lies beneath).
    bool blocksRaycasts = true;

    /// The three settings at once: shown (1, true, true) or hidden (0, false, false).
    void Set(float alpha, bool interactable, bool blocksRaycasts);

    /// Opacity of an object after every group on the way up to the root.
    static float EffectiveAlpha(const GameObject& go);
    /// Whether every active, enabled group on the way up lets controls react.
    static bool AllowsInteraction(const GameObject& go);
    /// Whether every active, enabled group on the way up lets touches land.
    static bool AllowsRaycasts(const GameObject& go);
};

}  // namespace rv
