#pragma once
// A button with a raised face: pressing pushes the face down onto its base, releasing lets it back
// up, each over 0.1 s. Its caption starts as the localized "OK".
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace rv {
class GameObject;
class Label;
}  // namespace rv

namespace rovanta {

class OkButtonScript : public rv::ComponentT<OkButtonScript> {
public:
    /// Seconds the face takes to go down and to come back up.
    static constexpr float kPressSeconds = 0.1f;

    // Scene-set references.
    /// The button's face, a child raised above the base.
    rv::Handle<rv::GameObject> image;
    rv::Handle<rv::Label> okFactButtonText;
    /// The face's local position when the button was made.
    rv::Vec3 startPos{};

    void Awake() override;
    /// The face goes down onto the base.
    void OnPointerDown();
    /// The face comes back up.
    void OnPointerUp();

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
