#pragma once
// A small keyframe clip: what an animator state plays. Each track is a list of keys in time order;
// numbers and vectors are interpolated linearly between keys, sprite frames are stepped (a frame
// shows from its key until the next). Before the first key a track holds its first value, after the
// last its last. A clip only touches what it has keys for.
//
//   auto clip = std::make_shared<AnimationClip>(0.6f, true);      // 0.6 s, looping
//   clip->Scale(0, {1, 1}).Scale(0.3f, {1.1f, 1.1f}).Scale(0.6f, {1, 1});
//   clip->Rotation(0, 0).Rotation(0.6f, -360);                     // one full clockwise turn
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace rv {

template <class T>
struct Keyframe {
    float time = 0;  // seconds from the start of the clip
    T value{};
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(float lengthSeconds, bool looping) : length(lengthSeconds), loop(looping) {}

    /// Seconds; a looping clip starts again after this, a one-shot ends here.
    float length = 1;
    bool loop = false;

    /// The sprite shown (images and sprite renderers), stepped.
    std::vector<Keyframe<SpritePtr>> sprites;
    /// Opacity 0..1 (a group's opacity, else an image's, label's or sprite's alpha).
    std::vector<Keyframe<float>> alpha;
    /// Local scale x and y (z is kept).
    std::vector<Keyframe<Vec2>> scale;
    /// Added to the local position; the object keeps its own place under it (canvas units on a
    /// canvas, world units in the world).
    std::vector<Keyframe<Vec2>> offset;
    /// Local rotation in degrees, interpolated as numbers (0 to -360 is one clockwise turn).
    std::vector<Keyframe<float>> rotation;

    // Adding keys (kept in time order).
    AnimationClip& Sprite(float t, SpritePtr s);
    AnimationClip& Alpha(float t, float a);
    AnimationClip& Scale(float t, Vec2 s);
    AnimationClip& Offset(float t, Vec2 o);
    AnimationClip& Rotation(float t, float degrees);
    /// Sprite frames spaced evenly over the clip's length, from the start.
    AnimationClip& Frames(const std::vector<SpritePtr>& frames);

    static float Sample(const std::vector<Keyframe<float>>& keys, float t);
    static Vec2 Sample(const std::vector<Keyframe<Vec2>>& keys, float t);
    static const SpritePtr& Sample(const std::vector<Keyframe<SpritePtr>>& keys, float t);
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace rv
