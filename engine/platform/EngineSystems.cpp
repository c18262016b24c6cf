#include "engine/platform/EngineSystems.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiDrawPass.h"
#include "engine/ui/UiEventSystem.h"

namespace rv {
namespace {
// One instance of each for the process; each module adds its system here.
TweenSystem gTweens;
PhysicsSystem gPhysics;
AudioSystem gAudio;
UiEventSystem gUiEvents;
AnimatorSystem gAnimators;
}  // namespace

void InstallEngineSystems(World& world) {
    world.AddSystem(&gTweens);
    world.AddSystem(&gPhysics);
    world.AddSystem(&gAudio);
    world.AddSystem(&gUiEvents);
    world.AddSystem(&gAnimators);
    UiDrawPass::Install();
}

void UninstallEngineSystems(World& world) {
    // Tween callbacks may hold clips and other resources: let them go while their libraries are up.
    tween::KillAll();
    world.RemoveSystem(&gTweens);
    world.RemoveSystem(&gPhysics);
    world.RemoveSystem(&gAudio);
    world.RemoveSystem(&gUiEvents);
    world.RemoveSystem(&gAnimators);
    UiDrawPass::Uninstall();
}

}  // namespace rv
