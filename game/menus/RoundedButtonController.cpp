#include "game/menus/RoundedButtonController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressScale.h"

namespace rovanta {

void RoundedButtonController::Awake() { sequence = rv::tween::NewSequence(); }

void RoundedButtonController::DoInfiniteMovement() {
    for (rv::Image* image : {backgroundImage.Get(), shadowImage.Get()}) {
        if (!image) continue;
        rv::tween::ShakePosition(image->gameObject(), kDriftSeconds, {kDriftStrength, kDriftStrength, 0}, kDriftVibrato,
                                 kDriftRandomness, false, false)
            .SetLoops(-1);
    }
}

void RoundedButtonController::DoGiftReady() {
    if (isGiftReady) return;
    isGiftReady = true;
    rv::tween::NewSequence()
        .Append(rv::tween::Scale(gameObject(), kPulseScale, kPulseHalfSeconds))
        .Append(rv::tween::Scale(gameObject(), 1.0f, kPulseHalfSeconds))
        .SetLoops(-1);
}

void RoundedButtonController::OnButtonTapDown(rv::GameObject& button) { rv::PressScale::Grow(button, kPressedScale); }

void RoundedButtonController::OnButtonTapUp(rv::GameObject& button) { rv::PressScale::Shrink(button); }

void RoundedButtonController::RemapReferences(const rv::CloneMap& map) {
    shadowImage = map.Remap(shadowImage);
    backgroundImage = map.Remap(backgroundImage);
    iconImage = map.Remap(iconImage);
}

}  // namespace rovanta
