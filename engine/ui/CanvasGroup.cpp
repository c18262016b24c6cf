#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace rv {

void CanvasGroup::Set(float a, bool inter, bool blocks) {
    alpha = a;
    interactable = inter;
    blocksRaycasts = blocks;
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float a = 1;
    for (const GameObject* g = &go; g; g = g->parent())
        for (const auto& c : g->components())
            if (c->TypeId() == TypeIdOf<CanvasGroup>() && c->enabled()) a *= static_cast<CanvasGroup*>(c.get())->alpha;
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        for (const auto& c : g->components())
            if (c->TypeId() == TypeIdOf<CanvasGroup>() && c->enabled() &&
                !static_cast<CanvasGroup*>(c.get())->interactable)
                return false;
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        for (const auto& c : g->components())
            if (c->TypeId() == TypeIdOf<CanvasGroup>() && c->enabled() &&
                !static_cast<CanvasGroup*>(c.get())->blocksRaycasts)
                return false;
    return true;
}

}  // namespace rv
