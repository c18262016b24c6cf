#include "engine/platform/EngineSystems.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/Tween.h"

namespace rv {
namespace {
// One instance of each for the process; each module adds its system here.
TweenSystem gTweens;
PhysicsSystem gPhysics;
AudioSystem gAudio;
}  // namespace

void InstallEngineSystems(World& world) {
    world.AddSystem(&gTweens);
    world.AddSystem(&gPhysics);
    world.AddSystem(&gAudio);
}

void UninstallEngineSystems(World& world) {
    world.RemoveSystem(&gTweens);
    world.RemoveSystem(&gPhysics);
    world.RemoveSystem(&gAudio);
}

}  // namespace rv
