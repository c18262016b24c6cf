/*
 * Records a perk's type and plays the animation state that belongs to it.
 */
#include "game/play/PerkController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace rovanta {

void PerkController::UpdateWithType(PerkType type) {
    perkType = type;
    const char* state = type == PerkTypeMagnet    ? "MagnetPerkIdle"
                        : type == PerkTypeDefence ? "DefencePerkIdle"
                        : type == PerkTypeX2      ? "X2PerkIdle"
                                                  : nullptr;
    // The type is already stored here, so perkType is up to date even when no look is played.
    if (!state) return;
    if (auto* anim = gameObject().GetComponent<rv::Animator>()) anim->Play(state);
}

}  // namespace rovanta
