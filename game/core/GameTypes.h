#pragma once
// The game's shared enumerations. Their numbers are stored and compared, so they never change.
#include <cstdint>

namespace rovanta {

enum GameState : int32_t {
    GameStateNone = 0,
    GameStateNewGame = 1,
    GameStateInGame = 2,
    GameStatePaused = 3,
    GameStateGameOver = 4,
};

enum GameMode : int32_t {
    GameModeNone = 0,
    GameModeDrive = 1,
    GameModeFerry = 2,
};

/// Timed perk on the vehicle of either mode (X2 is tracked apart).
enum HopperState : int32_t {
    HopperStateNone = 0,
    HopperStateMagnet = 1,
    HopperStateDefence = 2,
};

enum PerkType : int32_t {
    PerkTypeNone = 0,
    PerkTypeMagnet = 1,
    PerkTypeDefence = 2,
    PerkTypeX2 = 3,
};

/// The tutorial step on screen; None means no tutorial holds play back.
enum TutorialState : int32_t {
    TutorialStateNone = 0,
    TutorialStateDriveIntroMessage = 1,
    TutorialStateDriveSwipeUpMessage = 2,
    TutorialStateDriveSwipeDownMessage = 3,
    TutorialStateDriveFinalMessage = 4,
    TutorialStateFerryIntroMessage = 5,
    TutorialStateFerrySwipeMessage = 6,
    TutorialStateFerryFinalMessage = 7,
};

/// One bit per side.
enum Direction : int32_t {
    DirectionNone = 0,
    DirectionLeft = 1,
    DirectionRight = 2,
    DirectionTop = 4,
    DirectionBottom = 8,
};

enum BubbleSize : int32_t {
    TinyBubbleSize = 0,
    SmallBubbleSize = 1,
    MediumBubbleSize = 2,
    BigBubbleSize = 3,
    HugeBubbleSize = 4,
};

enum JumpingType : int32_t {
    JumpingTypeNone = 0,
    JumpingTypeJump = 1,
    JumpingTypeDoubleJump = 2,
};

/// Kinds of haptic feedback, numbered as the platform's haptic service numbers them.
enum HapticKind : int32_t {
    HapticKindSelection = 0,
    HapticKindLightImpact = 1,
    HapticKindMediumImpact = 2,
    HapticKindHeavyImpact = 3,
    HapticKindSuccess = 4,
    HapticKindWarning = 5,
    HapticKindFailure = 6,
    HapticKindNone = 7,
};

}  // namespace rovanta
