#include "engine/ui/PanelTapper.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace rv {

void PanelTapper::BeginFrame() {
    if (!held_) return;
    Input::FingerUp(fingerId_, at_);
    held_ = false;
}

bool PanelTapper::TapWhenShown(World& world, const char* panelPath, const char* buttonPath) {
    const GameObject* panel = world.Find(panelPath);
    const GameObject* button = world.Find(buttonPath);
    if (!panel || !button) return false;
    const RectTransform* rect = button->GetComponent<RectTransform>();
    if (!rect || !button->activeInHierarchy() || CanvasGroup::EffectiveAlpha(*panel) < 1 ||
        !CanvasGroup::AllowsInteraction(*button)) {
        shownFrames_ = 0;
        return true;
    }
    if (held_ || ++shownFrames_ < readFrames_) return true;
    shownFrames_ = 0;
    at_ = rect->ScreenPosition();
    Input::FingerDown(fingerId_, at_);
    held_ = true;
    return true;
}

}  // namespace rv
