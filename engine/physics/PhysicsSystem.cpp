#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsWorld.h"

namespace rv {

void PhysicsSystem::FixedStep(float dt) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Step(dt);
    world.DispatchEvents();
}

}  // namespace rv
