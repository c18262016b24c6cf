#pragma once
// Everything the game keeps beyond a scene, in one place: start-of-process values are the defaults
// here, so putting a fresh GameWideState in place is the whole reset.
#include <map>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "game/core/GameTypes.h"
#include "game/core/LiveList.h"

namespace rovanta {

class HapticFeedback;

/// One language's texts by text key; looked up with any string type, so a lookup allocates nothing.
using LocalizationTable = std::map<std::string, std::string, std::less<>>;

/// The drive course's speeds, which hold their last values across runs, and the process's run counters.
struct CourseState {
    /// Scroll speed of the course, world units per second (read by the hopper and the skyline).
    float currentHopperSpeed = 3.5f;
    /// Seconds of each half of a hopper jump (read by the hopper).
    float currentJumpingSpeed = 0.55f;
    /// Runs ended in this process and their best score (the stats line).
    int runsEnded = 0;
    int bestScoreOfProcess = 0;
};

struct GameWideState {
    GameState currentGameState = GameStateNone;
    HopperState currentHopperState = HopperStateNone;
    /// Seconds left of the Magnet or Defence perk.
    float lastPerkTimeDurationRemain = 0;
    bool isCoinX2 = false;
    /// Seconds left of the X2 perk.
    float x2CoinPerkTimeDurationRemain = 0;
    GameMode currentGameMode = GameModeNone;
    TutorialState currentTutorialState = TutorialStateNone;
    /// Coins, perks and bubbles alive on the course; a destroyed one drops out by itself.
    LiveList coins;
    LiveList perks;
    LiveList bubbles;
    /// Resting position of the hopper on the ground (world units).
    rv::Vec2 hopperStartPos{};
    /// Position of the vehicle in the last frame (world units).
    rv::Vec3 vehicleLastPos{};
    HapticFeedback* hapticFeedback = nullptr;
    bool isSkipUseHeadphonesPanel = false;
    std::optional<std::string> lastRandomSkinKey;
    bool lastIsAbilityToBuy = false;
    int lastUnlockedFactsCount = 0;
    int lastUnlockedSkinsCount = 0;
    /// The message about a gift prize paid at this start for a spin cut short; the menu shows it
    /// once and clears it.
    std::optional<std::string> giftPrizeNotice;
    /// Loaded localization tables by language code.
    std::map<std::string, LocalizationTable, std::less<>> allLocalizationData;
    CourseState course;
};

}  // namespace rovanta
