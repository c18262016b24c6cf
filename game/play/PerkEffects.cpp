/*
 * Keeps the perk state in Utilities: TakePerk starts a perk's clock and flag, and
 * ProcessPerksEffectDuration, called with each frame's time, runs them down. Both return the name
 * of an aura state for the caller to show and touch no animator themselves.
 */
#include "game/play/PerkEffects.h"

#include "engine/core/World.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Utilities.h"

namespace rovanta::perks {

const char* ProcessPerksEffectDuration(float dt) {
    // X2 is tested before it is counted down, so it ends one call after its clock reaches zero:
    // with 0.01 s left and dt 0.02 the clock goes to −0.01, and the next call clears the flag. The
    // aura clock below ends within the same call.
    if (Utilities::x2CoinPerkTimeDurationRemain <= 0) {
        Utilities::x2CoinPerkTimeDurationRemain = 0;
        Utilities::isCoinX2 = false;
    } else {
        Utilities::x2CoinPerkTimeDurationRemain -= dt;
    }
    if (Utilities::currentHopperState == HopperStateNone) return "PerkEffectHidden";
    Utilities::lastPerkTimeDurationRemain -= dt;
    if (Utilities::lastPerkTimeDurationRemain <= 0) {
        Utilities::lastPerkTimeDurationRemain = 0;
        Utilities::currentHopperState = HopperStateNone;
        return "PerkEffectHidden";
    }
    if (Utilities::lastPerkTimeDurationRemain <= kAuraBlinkSeconds)
        return Utilities::currentHopperState == HopperStateDefence ? "DefenceEffectBlink" : "MagnetEffectBlink";
    // More than 2.5 s left: no new aura state is asked for.
    return nullptr;
}

const char* TakePerk(rv::GameObject& perk, PerkType type, const Durations& d, bool& taken) {
    const char* aura = nullptr;
    const char* sound = nullptr;
    switch (type) {
        case PerkTypeMagnet:
            aura = "MagnetEffectIdle";
            // The clock is set, not added to: a second Magnet taken with 5 s left brings it back
            // to d.magnet.
            Utilities::lastPerkTimeDurationRemain = d.magnet;
            Utilities::currentHopperState = HopperStateMagnet;
            sound = SoundNames::kPowerUp;
            break;
        case PerkTypeDefence:
            aura = "DefenceEffectIdle";
            Utilities::lastPerkTimeDurationRemain = d.defence;
            Utilities::currentHopperState = HopperStateDefence;
            sound = SoundNames::kPowerUp;
            break;
        case PerkTypeX2:
            Utilities::x2CoinPerkTimeDurationRemain = d.x2;
            Utilities::isCoinX2 = true;
            sound = SoundNames::kPowerUp2;
            break;
        // Leaves before any sound, haptic or removal.
        default: taken = false; return nullptr;
    }
    taken = true;
    MusicBox::PlaySound(sound, 0, 0.2f);
    Utilities::DoHaptic(HapticKindSuccess);
    Utilities::perks.Remove(perk);
    perk.world().Destroy(perk);
    return aura;
}

}  // namespace rovanta::perks
