#pragma once
// The round buttons at the bottom of the main menu: once they have arrived they drift slowly for ever
// (background and shadow each on its own), and the gift button pulses while its gift is ready.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace rv {
class GameObject;
class Image;
}  // namespace rv

namespace rovanta {

class RoundedButtonController : public rv::ComponentT<RoundedButtonController> {
public:
    /// One pass of the drift, seconds; how far it strays (canvas units); new offsets per second.
    static constexpr float kDriftSeconds = 20.0f;
    static constexpr float kDriftStrength = 3.0f;
    static constexpr int kDriftVibrato = 1;
    /// The drift's direction may turn anywhere on the circle between offsets.
    static constexpr float kDriftRandomness = 180.0f;
    /// The ready pulse: up to this scale and back, each half in kPulseHalfSeconds.
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseHalfSeconds = 0.5f;
    /// The press effect grows further than the usual one.
    static constexpr float kPressedScale = 1.2f;

    // Scene-set references.
    rv::Handle<rv::Image> shadowImage;
    rv::Handle<rv::Image> backgroundImage;
    /// Held; the icon stays still.
    rv::Handle<rv::Image> iconImage;
    /// Made empty with the button; nothing reads it.
    rv::Sequence sequence;
    /// The ready pulse has been started.
    bool isGiftReady = false;

    void Awake() override;
    /// Starts the endless drift of background and shadow.
    void DoInfiniteMovement();
    /// Starts the ready pulse once; later calls do nothing.
    void DoGiftReady();
    /// Press effect.
    void OnButtonTapDown(rv::GameObject& button);
    void OnButtonTapUp(rv::GameObject& button);

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
