#pragma once
// On obstacle pieces: while the Defence perk protects the hopper the piece turns translucent, and in
// the last 3 seconds of the perk it blinks; otherwise it returns to full opacity.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"

namespace rovanta {

class ObstacleScript : public rv::ComponentT<ObstacleScript> {
public:
    /// Opacity of a piece the hopper may pass through.
    static constexpr float kDefenceAlpha = 0.3f;
    /// Seconds of Defence left when the blinking starts.
    static constexpr float kBlinkFrom = 3;
    /// Seconds of the fades back to full opacity, to translucency, and of one blink.
    static constexpr float kShowSeconds = 0.1f;
    static constexpr float kHideSeconds = 0.3f;
    static constexpr float kBlinkSeconds = 0.5f;

    rv::Handle<rv::SpriteRenderer> sr;
    bool isBlinking = false;

    void Start() override;
    /// Starts the blink loop once, in the last seconds of Defence.
    void Update() override;
    /// Eases the opacity towards full or translucent, over what the blink wrote this frame.
    void LateUpdate() override;
};

}  // namespace rovanta
