#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace rv {
namespace {

template <class T>
void Insert(std::vector<Keyframe<T>>& keys, float t, T v) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe<T>& k) { return x < k.time; });
    keys.insert(it, Keyframe<T>{t, std::move(v)});
}

// The index of the last key at or before t (0 when t is before the first).
template <class T>
size_t KeyAt(const std::vector<Keyframe<T>>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe<T>& k) { return x < k.time; });
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

template <class T>
T Interpolate(const std::vector<Keyframe<T>>& keys, float t) {
    if (keys.empty()) return T{};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const size_t i = KeyAt(keys, t);
    const Keyframe<T>& a = keys[i];
    const Keyframe<T>& b = keys[i + 1];
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1;
    return math::Lerp(a.value, b.value, u);
}

}  // namespace

AnimationClip& AnimationClip::Sprite(float t, SpritePtr s) {
    Insert(sprites, t, std::move(s));
    return *this;
}
AnimationClip& AnimationClip::Alpha(float t, float a) {
    Insert(alpha, t, a);
    return *this;
}
AnimationClip& AnimationClip::Scale(float t, Vec2 s) {
    Insert(scale, t, s);
    return *this;
}
AnimationClip& AnimationClip::Offset(float t, Vec2 o) {
    Insert(offset, t, o);
    return *this;
}
AnimationClip& AnimationClip::Rotation(float t, float d) {
    Insert(rotation, t, d);
    return *this;
}

AnimationClip& AnimationClip::Frames(const std::vector<SpritePtr>& frames) {
    if (frames.empty()) return *this;
    const float step = length / float(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) Sprite(step * float(i), frames[i]);
    return *this;
}

float AnimationClip::Sample(const std::vector<Keyframe<float>>& keys, float t) { return Interpolate(keys, t); }
Vec2 AnimationClip::Sample(const std::vector<Keyframe<Vec2>>& keys, float t) { return Interpolate(keys, t); }

const SpritePtr& AnimationClip::Sample(const std::vector<Keyframe<SpritePtr>>& keys, float t) {
    static const SpritePtr kNone;
    if (keys.empty()) return kNone;
    return keys[KeyAt(keys, t)].value;
}

}  // namespace rv
