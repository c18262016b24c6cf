#pragma once
// The audio step of the frame: after the tweens (so a fade's last value and a start made in a tween's
// completion are in), sources start what was asked and count their playing time.
#include "engine/core/World.h"

namespace rv {

class AudioSystem final : public System {
public:
    int Order() const override { return 100; }  // after tweens (-100) and animators
    void AfterUpdate(float dt, float unscaledDt) override;
};

}  // namespace rv
