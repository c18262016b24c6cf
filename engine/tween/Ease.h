#pragma once
// The standard easing curves a tween moves along.
namespace rv {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The curve's value at t in [0, 1] (0 at 0, 1 at 1; Back and Elastic overshoot in between).
[[nodiscard]] float EaseValue(Ease ease, float t);

}  // namespace rv
