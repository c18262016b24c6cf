#pragma once
// The fades of one scene: an overlay image above everything turns opaque, the scene changes (or the
// shop canvas takes the place of the screen's canvas), and the overlay turns transparent again. All
// its fades run on real time, so they also run while a paused game holds the time scale at 0.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace rv {
class GameObject;
class Image;
class World;
}  // namespace rv

namespace rovanta {

class LevelChanger : public rv::ComponentT<LevelChanger> {
public:
    /// Seconds from the overlay's present alpha to opaque, and from opaque to transparent.
    static constexpr float kFadeInDuration = 0.3f;
    static constexpr float kFadeOutDuration = 0.5f;
    /// Sorting order of the overlay's canvas (it is an overlay canvas: above every other anyway).
    static constexpr int kSortingOrder = 1000;

    /// The overlay; taken from this object when the scene starts.
    rv::Handle<rv::Image> backgroundImage;
    /// The scene asked for by the last SwitchScene.
    std::string lastSceneNameToSwitch;
    /// Whether the opening fade runs when the scene starts; read only then.
    bool isScene = true;

    /// Builds the scene's overlay canvas "LevelChanger": a full-screen image of `color` that catches
    /// touches until its opening fade is done, with this component on it.
    static LevelChanger& AddToScene(rv::World& world, rv::Color color = rv::Color::Black());

    /// Opening fade (unless isScene is false): opaque, then transparent over kFadeOutDuration.
    void Start() override;
    /// Changes to `sceneName` at normal speed, behind the fade when isFadeEffect. A name that names no
    /// scene leaves this scene usable: one log line, and the overlay fades back out.
    void SwitchScene(const std::string& sceneName, bool isFadeEffect);
    /// isFadeIn: fades to the shop canvas (its controller then finishes with isFadeIn false); false:
    /// the overlay, made opaque at once, fades out over the shop.
    void ShowShop(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas, bool isFadeIn);

    void OnFadeInComplete();
    void OnFadeOutComplete();
    void OnShopFadeInComplete(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas);
    void OnShopFadeOutComplete(rv::GameObject& mainCanvas, rv::GameObject& shopCanvas);

    void RemapReferences(const rv::CloneMap& map) override;

private:
    void SetOverlayAlpha(float alpha);
    /// Fades the overlay to `to` over `seconds` of real time, stopping a fade still running (so
    /// the end of an earlier fade cannot act in the middle of this one); `then` runs at the end.
    void FadeOverlay(float to, float seconds, std::function<void()> then);
    void SetCatchesTouches(bool on);

    rv::Tween overlayFade_;
};

}  // namespace rovanta
