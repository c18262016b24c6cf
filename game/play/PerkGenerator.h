#pragma once
// Drops one perk of a given type as a copy of the perk template, registered in Utilities::perks.
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/GameTypes.h"

namespace rovanta {

class PerkGenerator {
public:
    /// The template's rigid body falls under gravity when `isGravity`, else hangs still (kinematic).
    PerkGenerator(rv::GameObject& magnetGameObject, bool isGravity);

    /// A perk of `perkType` at (midPos.x, midPos.y, 0), active, added to Utilities::perks.
    rv::GameObject* GeneratePerk(PerkType perkType, rv::Vec2 midPos);

    rv::Handle<rv::GameObject> perkGO;
};

}  // namespace rovanta
