#pragma once
// The record the tween manager keeps for each tween and sequence (internal to the tween module).
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace rv::tweening {

constexpr uint32_t kNone = UINT32_MAX;

enum class Kind : uint8_t { Value, Shake, Sequence };

// What a tween writes. Object properties go straight to the transform, with no function objects.
enum class Prop : uint8_t {
    None,  // a wait
    CustomFloat,
    CustomVec2,
    CustomVec3,
    CustomColor,
    Position,
    PositionX,
    PositionY,
    LocalPosition,
    LocalX,
    LocalY,
    Scale,
    ScaleXY,
    Rotation,
    LocalRotation,
    ShakeLocalPosition,
    ShakeLocalRotation,
    PunchScale,
};

enum class Phase : uint8_t { Running, Complete, Killed };

// One entry of a sequence's timeline: a tween (child) or a callback, starting at `start` seconds.
struct Item {
    float start = 0;
    uint32_t child = kNone, childGen = 0;
    std::function<void()> fn;
};

// The getter and setter of a custom property (CustomFloat to CustomColor).
template <class T>
struct Accessor {
    std::function<T()> get;
    std::function<void(T)> set;
};

struct Record {
    uint32_t self = kNone;  // its own index in the pool
    uint32_t gen = 1;       // moves on when the record is killed, so old handles read inactive
    uint32_t version = 0;   // moves on when the record is killed, restarted or moved from outside
    Phase phase = Phase::Killed;
    Kind kind = Kind::Value;
    Prop prop = Prop::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool started = false;  // start values taken
    bool paused = false;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool snapping = false;
    bool hasFrom = false;
    bool easeSet = false;
    bool fadeOut = true;
    bool hasTarget = false;
    int loops = 1;
    int loop = 0;  // current loop
    float delay = 0, delayLeft = 0;
    float duration = 0;  // one loop
    float pos = 0;       // seconds into the current loop
    float childT = -1;   // inside a sequence: seconds into its loops (delay excluded), -1 before it ran
    float seqTime = -1;  // a sequence: where its timeline stands, -1 before its start
    ObjectId targetId{};
    GameObject* obj = nullptr;  // the object of a transform property; used only while targetId is alive
    uint32_t parent = kNone, parentGen = 0;
    float from[4]{}, to[4]{}, start[4]{}, change[4]{};

    // Shakes and punches: the offsets they pass through, the last one zero.
    Vec3 strength{};
    int vibrato = 10;
    float randomness = 90;
    float elasticity = 1;
    std::vector<Vec3> points;

    // Sequences.
    std::vector<Item> items;  // sorted by start
    float lastStart = 0;      // where the last added item starts (Join puts its tween there)

    // The value a custom property reads and writes; which one follows `prop`.
    std::variant<std::monostate, Accessor<float>, Accessor<Vec2>, Accessor<Vec3>, Accessor<Color>> custom;
    std::function<float(float)> curve;
    std::function<void()> onStart, onUpdate, onStep, onComplete, onKill;

    /// The accessor of a custom property of type T, or null when the record holds none.
    template <class T>
    const Accessor<T>* Custom() const {
        return std::get_if<Accessor<T>>(&custom);
    }

    // Back to a fresh tween, in the same slot and generation; the vectors keep their memory, so a
    // reused record allocates nothing.
    void Clear() {
        Record fresh;
        fresh.self = self;
        fresh.gen = gen;
        fresh.version = version;
        points.clear();
        items.clear();
        fresh.points = std::move(points);
        fresh.items = std::move(items);
        *this = std::move(fresh);
    }
};

}  // namespace rv::tweening
