// The modal panels' entrance and exit, and the swap between a screen and its shop, as Utilities
// offers them.
#include "game/core/panels/ModalPanels.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Utilities.h"

namespace rovanta::panels {

namespace {
// Fades what the panel shows when it has no group: its sprite in the world, or its UI picture.
void FadeWithoutGroup(rv::GameObject& target, float to, float seconds) {
    // A sprite renderer wins over a UI graphic; a target with neither gets no fade, only the
    // caller's scaling.
    if (auto* sr = target.GetComponent<rv::SpriteRenderer>()) {
        // The tween outlives this call, so it holds a handle and not the bare pointer: once the
        // renderer is gone, reads give 0 and writes are skipped.
        rv::Handle<rv::SpriteRenderer> h = sr;
        rv::tween::ObjectFloat(
            target, [h] { return h ? h->color.a : 0.0f; },
            [h](float a) {
                if (h) h->color.a = a;
            },
            to, seconds);
    } else if (auto* g = target.GetComponent<rv::Graphic>()) {
        rv::UiTweens::Fade(*g, to, seconds);
    }
}
}  // namespace

void ShowModalCanvasWithAnimation(rv::GameObject& target, const ModalPopSettings& pop) {
    // Set outright, so the pop starts from outScale whatever scale an earlier exit left behind.
    target.transform().SetLocalScale({pop.outScale, pop.outScale, 0});
    if (auto* group = target.GetComponent<rv::CanvasGroup>()) {
        group->Set(0, true, true);
        rv::UiTweens::Fade(*group, 1, pop.seconds);
    } else {
        FadeWithoutGroup(target, 1, pop.seconds);
    }
    rv::tween::Scale(target, rv::Vec3{1, 1, 1}, pop.seconds);
}

void DismissModalCanvasWithAnimation(rv::GameObject& target, const ModalPopSettings& pop) {
    if (auto* group = target.GetComponent<rv::CanvasGroup>()) {
        // Alpha snaps to 1 first, so a panel dismissed halfway through its entrance jumps to full
        // opacity before it fades.
        group->Set(1, false, false);
        rv::UiTweens::Fade(*group, 0, pop.seconds);
    } else {
        FadeWithoutGroup(target, 0, pop.seconds);
    }
    // Nothing here switches the object off when the exit ends; it stays active, shrunk or grown to
    // outScale.
    rv::tween::Scale(target, rv::Vec3{pop.outScale, pop.outScale, pop.outScale}, pop.seconds);
}

void ShowShop(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas, bool isShow) {
    auto* mainGroup = mainCanvas.GetComponent<rv::CanvasGroup>();
    auto* shopGroup = shopCanvas.GetComponent<rv::CanvasGroup>();
    if (isShow) {
        // Groups are optional: without one the main canvas stays as it is, while the shop is still
        // switched on or off through its object.
        if (mainGroup) mainGroup->Set(0, false, false);
        shopCanvas.SetActive(true);
        if (shopGroup) shopGroup->Set(1, true, true);
    } else {
        if (mainGroup) mainGroup->Set(1, true, true);
        if (shopGroup) shopGroup->Set(0, false, false);
        shopCanvas.SetActive(false);
    }
}

}  // namespace rovanta::panels
