#pragma once
// Runs the physics world at each fixed step, after every component's FixedUpdate: sync of the
// bodies with transforms moved by code, the world step, the write-back of moved bodies to their
// transforms, then the queued trigger and collision calls.
#include "engine/core/World.h"

namespace rv {

class PhysicsSystem final : public System {
public:
    int Order() const override { return -200; }  // before the other fixed-step systems
    void FixedStep(float dt) override;
};

}  // namespace rv
