#pragma once
// Advances every enabled animator once a frame, after the tweens (order -100) and before late update.
#include "engine/core/World.h"

namespace rv {

class AnimatorSystem final : public System {
public:
    int Order() const override { return 0; }
    void AfterUpdate(float dt, float unscaledDt) override;
};

}  // namespace rv
