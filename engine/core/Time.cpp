#include "engine/core/Time.h"

namespace rv {

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    time_ = unscaledTime_ = 0;
    targetFrameRate_ = 60;
    frameCount_ = 0;
    inFixedStep_ = false;
}

void Time::BeginFrame(float rawSeconds) {
    if (rawSeconds < 0) rawSeconds = 0;
    if (rawSeconds > maximumDeltaTime_) rawSeconds = maximumDeltaTime_;
    unscaledDeltaTime_ = rawSeconds;
    deltaTime_ = rawSeconds * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace rv
