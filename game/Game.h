#pragma once
// The game as the executable sees it: its scenes and the start-up and exit of its services.
#include <string>

#include "engine/core/World.h"

namespace rovanta {

struct GameOptions {
    bool autopilot = false;
    bool offline = false;
};

/// Registers every scene of the game with the world.
void RegisterScenes(rv::World& world);
/// The scene the game opens on.
std::string OpeningScene();
/// Before the first scene: opens the store and services in the data folder.
void StartServices(const GameOptions& options);
/// Called every frame before the world steps (the autopilot's input).
void BeforeFrame(rv::World& world);
/// Seconds the notice that progress cannot be saved stays up.
constexpr float kNotSavedNoticeSeconds = 5.0f;
/// On the first call of a run: when the store cannot save, a notice over the scene says so.
void TellWhenProgressIsNotSaved(rv::World& world);
/// Members for the stats line (",\"runs\":1,...").
std::string ExtraStats();
/// Saves and closes what StartServices opened.
void StopServices();
/// Every process-wide state of the game back to its start-of-process value, for tests: the game-wide
/// state (course speeds and run counters included), the music and social boxes, the share notice,
/// the physics layer settings the scenes make, and the store closed so that its next use opens the
/// data folder of that time.
void ResetProcessStateForTests();

}  // namespace rovanta
