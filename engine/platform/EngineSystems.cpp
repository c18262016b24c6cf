#include "engine/platform/EngineSystems.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace rv {
namespace {
// One instance of each for the process; each module adds its system here.
TweenSystem gTweens;
}  // namespace

void InstallEngineSystems(World& world) {
    world.AddSystem(&gTweens);
}

void UninstallEngineSystems(World& world) {
    world.RemoveSystem(&gTweens);
}

}  // namespace rv
