#pragma once
// Marks a perk pickup with its type; the vehicles read it on contact. Shows the type's look.
#include "engine/core/Component.h"
#include "game/core/GameTypes.h"

namespace rovanta {

class PerkController : public rv::ComponentT<PerkController> {
public:
    PerkType perkType = PerkTypeNone;

    /// Stores the type and plays its look ("MagnetPerkIdle", "DefencePerkIdle", "X2PerkIdle");
    /// any other type keeps the template's look.
    void UpdateWithType(PerkType type);
};

}  // namespace rovanta
