#pragma once
// Fades a pin sprite and its leg sprite in towards the horizontal centre of the screen and out
// towards the edges: fully opaque at the centre, invisible at and beyond both edges.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace rovanta {

class PinController : public rv::ComponentT<PinController> {
public:
    /// The pin's leg (scene data).
    rv::Handle<rv::GameObject> legPin;

    float screenWidth = 0;
    rv::Handle<rv::SpriteRenderer> sr;
    rv::Handle<rv::SpriteRenderer> legPinSR;
    rv::Color lastColor{};

    /// 1 − |value − center| ÷ width while value lies within center ± width, else 0.
    static float GetPercentValueInRange(float value, float center, float width);

    void Awake() override;
    void Update() override;
    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
