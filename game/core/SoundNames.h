#pragma once
// Every sound effect the game plays, by the name of its file under "Sounds/SFX" (the music tracks are
// named by Constants' music keys). Callers name their sounds through these constants; a test checks
// that every one of kAll exists and is short, clean and gentle at the volume it is played at.
#include <array>

namespace rovanta {

struct SoundNames {
    SoundNames() = delete;

    // --- Buttons ---------------------------------------------------------------------------------
    /// A panel's button, a shop tile, a toggle.
    static constexpr const char* kButtonTap2 = "buttonTap2";
    /// Opening a screen or a panel (played softly).
    static constexpr const char* kButtonTap4 = "buttonTap4";
    static constexpr const char* kDriveButtonTap = "driveButtonTap";
    static constexpr const char* kFerryButtonTap = "ferryButtonTap";

    // --- Shop and gifts --------------------------------------------------------------------------
    static constexpr const char* kFailUnlock = "failUnlock";
    static constexpr const char* kSuccessUnlock = "successUnlock";
    static constexpr const char* kCoinsPurchase = "coinsPurchase";
    /// Each pass of the gift wheel's arrow over a peg.
    static constexpr const char* kArrowTick = "arrowTick";

    // --- Play ------------------------------------------------------------------------------------
    static constexpr const char* kGatherCoin = "gatherCoin";
    /// A point scored.
    static constexpr const char* kPlusOne = "plusOne";
    static constexpr const char* kHopperJump = "hopperJump";
    static constexpr const char* kHopperCrash = "hopperCrash";
    /// Picking up the Magnet or Defence perk.
    static constexpr const char* kPowerUp = "powerUp";
    /// Picking up the X2 perk.
    static constexpr const char* kPowerUp2 = "powerUp2";

    /// Every effect above, once each.
    static constexpr std::array kAll = {
        kButtonTap2, kButtonTap4, kDriveButtonTap, kFerryButtonTap, kFailUnlock,  kSuccessUnlock, kCoinsPurchase,
        kArrowTick,  kGatherCoin, kPlusOne,        kHopperJump,     kHopperCrash, kPowerUp,       kPowerUp2,
    };
};

}  // namespace rovanta
