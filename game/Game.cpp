#include "game/Game.h"

#include <string>

#include "engine/core/Log.h"

namespace rovanta {

namespace {
GameOptions gOptions;
}

void RegisterScenes(rv::World& world) {
    // Until the game's own scenes exist, an empty scene stands in.
    world.RegisterScene("EmptyScene", [](rv::World& w) { w.CreateObject("Main Camera"); });
}

std::string OpeningScene() { return "EmptyScene"; }

void StartServices(const GameOptions& options) { gOptions = options; }

void BeforeFrame(rv::World&) {}

std::string ExtraStats() { return ",\"runs\":0,\"best_score\":0,\"coins\":0"; }

void StopServices() {}

}  // namespace rovanta
