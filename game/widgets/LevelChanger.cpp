/*
 * Moves one overlay image between opaque and transparent and makes the change of scene or canvas
 * while it covers the screen. A scene change runs from SwitchScene through OnFadeInComplete to the
 * load. The shop takes two calls of ShowShop: the first covers the screen and ends in
 * OnShopFadeInComplete, which hands over to the shop canvas, and the second uncovers it. All fades
 * share one tween, so a new fade replaces the running one together with its callback.
 */
#include "game/widgets/LevelChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"
#include "game/widgets/ShopCanvas.h"

namespace rovanta {

LevelChanger& LevelChanger::AddToScene(rv::World& world, rv::Color color) {
    rv::GameObject& canvas = rv::UiFactory::Canvas(world, "LevelChanger", kSortingOrder, 0.5f, true);
    // The overlay lies on the canvas's own object and reaches well past every screen edge.
    auto& image = canvas.AddComponent<rv::Image>(nullptr, color);
    image.raycastTarget = true;
    auto& self = canvas.AddComponent<LevelChanger>();
    self.backgroundImage = &image;
    return self;
}

void LevelChanger::Start() {
    backgroundImage = gameObject().GetComponent<rv::Image>();
    if (!isScene) return;
    // The fade starts from the present alpha, so the overlay is made opaque first, whatever alpha
    // its colour came with.
    SetOverlayAlpha(1);
    rv::Handle<LevelChanger> self = this;
    FadeOverlay(0, kFadeOutDuration, [self] {
        if (self) self->OnFadeOutComplete();
    });
}

void LevelChanger::SwitchScene(const std::string& sceneName, bool isFadeEffect) {
    rv::Time::SetTimeScale(1);
    // The name is read when the fade ends, so of two calls within the 0.3 s the later one decides
    // the scene.
    lastSceneNameToSwitch = sceneName;
    SetCatchesTouches(true);
    isScene = true;
    if (!isFadeEffect) {
        // Without a fade the load happens inside this call, so the caller may not count on its
        // scene afterwards.
        OnFadeInComplete();
        return;
    }
    rv::Handle<LevelChanger> self = this;
    FadeOverlay(1, kFadeInDuration, [self] {
        if (self) self->OnFadeInComplete();
    });
}

void LevelChanger::OnFadeInComplete() {
    rv::World& world = gameObject().world();
    if (world.HasScene(lastSceneNameToSwitch)) {
        // Again at the load: whatever stopped time during the fade, the next scene runs at full speed.
        rv::Time::SetTimeScale(1);
        world.LoadScene(lastSceneNameToSwitch);
        return;
    }
    // Nothing to go to: the player stays here and gets the screen back.
    RV_LOG_WARN("SCENE", "no scene named \"%s\"; staying in \"%s\"", lastSceneNameToSwitch.c_str(),
                world.ActiveSceneName().c_str());
    // This fade has to end in OnFadeOutComplete, which releases the touches that SwitchScene began
    // to catch.
    rv::Handle<LevelChanger> self = this;
    FadeOverlay(0, kFadeOutDuration, [self] {
        if (self) self->OnFadeOutComplete();
    });
}

void LevelChanger::OnFadeOutComplete() { SetCatchesTouches(false); }

void LevelChanger::ShowShop(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas, bool isFadeIn) {
    isScene = false;
    if (isFadeIn) {
        // Made active while the overlay is still closing, so the canvas is already running when it
        // is prepared.
        shopCanvas.SetActive(true);
        rv::Handle<LevelChanger> self = this;
        rv::Handle<rv::GameObject> main = &mainCanvas, shop = &shopCanvas;
        FadeOverlay(1, kFadeInDuration, [self, main, shop] {
            if (self && main && shop) self->OnShopFadeInComplete(*main, *shop);
        });
        return;
    }
    SetOverlayAlpha(1);
    FadeOverlay(0, kFadeOutDuration, {});
}

void LevelChanger::OnShopFadeInComplete(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas) {
    // The screen's canvas is hidden through its group and not deactivated, so its components keep
    // running under the shop. The swap happens behind the opaque overlay.
    if (auto* g = mainCanvas.GetComponent<rv::CanvasGroup>()) g->Set(0, false, false);
    if (auto* g = shopCanvas.GetComponent<rv::CanvasGroup>()) g->Set(1, true, true);
    if (auto* shop = shopCanvas.GetComponent<ShopCanvas>())
        shop->ShowShop();
    else {
        // Without a shop to prepare, the canvas is shown as it stands rather than left covered.
        RV_LOG_WARN("SCENE", "shop canvas \"%s\" has no shop to prepare", shopCanvas.name().c_str());
        ShowShop(mainCanvas, shopCanvas, false);
    }
}

void LevelChanger::OnShopFadeOutComplete(rv::GameObject&, rv::GameObject&) {}

void LevelChanger::SetOverlayAlpha(float alpha) {
    if (rv::Image* img = backgroundImage.Get()) img->SetAlpha(alpha);
}

void LevelChanger::FadeOverlay(float to, float seconds, std::function<void()> then) {
    if (overlayFade_.IsActive()) overlayFade_.Kill();
    rv::Image* img = backgroundImage.Get();
    if (!img) {
        // With no image to fade, the follow-up runs at once, so a scene change or shop opening
        // still goes through.
        if (then) then();
        return;
    }
    overlayFade_ = rv::UiTweens::Fade(*img, to, seconds);
    overlayFade_.SetUnscaled(true);
    if (then) overlayFade_.OnComplete(std::move(then));
}

void LevelChanger::SetCatchesTouches(bool on) {
    // Set apart from the alpha: fading the overlay to transparent does not by itself let touches
    // through.
    if (rv::Image* img = backgroundImage.Get()) img->raycastTarget = on;
}

void LevelChanger::RemapReferences(const rv::CloneMap& map) { backgroundImage = map.Remap(backgroundImage); }

}  // namespace rovanta
