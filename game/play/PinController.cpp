/*
 * Turns the pin's x into an opacity on every frame and writes the same colour to the pin and its
 * leg. Awake has to run first, since it finds both renderers and reads the screen width once.
 */
#include "game/play/PinController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/core/Utilities.h"

namespace rovanta {

float PinController::GetPercentValueInRange(float value, float center, float width) {
    if (width <= 0 || value < center - width || value > center + width) return 0;
    return 1 - std::fabs(value - center) / width;
}

void PinController::Awake() {
    sr = gameObject().GetComponent<rv::SpriteRenderer>();
    if (rv::GameObject* leg = legPin.Get()) legPinSR = leg->GetComponent<rv::SpriteRenderer>();
    screenWidth = Utilities::GetScreenSize().x;
    if (const rv::SpriteRenderer* r = sr.Get()) lastColor = r->color;
}

void PinController::Update() {
    const float hw = screenWidth / 2;
    // On a screen 10 wide, x = 5 gives 1, x = 2.5 gives 0.5 and x = −1 gives 0.
    lastColor.a = GetPercentValueInRange(transform().position().x, hw, hw);
    if (rv::SpriteRenderer* r = sr.Get()) r->color = lastColor;
    if (rv::SpriteRenderer* r = legPinSR.Get()) r->color = lastColor;
}

// Only legPin needs this; Awake looks up both renderers.
void PinController::RemapReferences(const rv::CloneMap& map) { legPin = map.Remap(legPin); }

}  // namespace rovanta
