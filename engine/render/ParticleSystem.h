#pragma once
// A simple particle emitter: particles leave the object's position in world space at a rate and in
// bursts, fly with a speed in a cone around a direction, fall with gravity, and fade and shrink over
// their lifetime. They move in Update on scaled time; drawing only draws.
//
//   auto& ps = go.AddComponent<ParticleSystem>();
//   ps.main.startLifetime = {0.4f, 0.8f}; ps.emission.rateOverTime = 0; ps.emission.burstCount = 20;
//   ps.Play();            // with its children's emitters
//   ps.Stop();            // stop emitting, let the living ones finish
//   ps.StopAndClear();    // stop and remove every particle at once
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace rv {

/// A value picked uniformly in [min, max] for each particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

class ParticleSystem : public ComponentT<ParticleSystem, Drawable> {
public:
    struct Main {
        /// Seconds of one emission cycle; with looping it starts again.
        float duration = 1.0f;
        bool looping = true;
        /// Starts playing when the object becomes active.
        bool playOnAwake = true;
        /// Seconds a particle lives.
        FloatRange startLifetime{1.0f};
        /// World units per second along the emission direction.
        FloatRange startSpeed{2.0f};
        /// World units across.
        FloatRange startSize{0.2f};
        /// Degrees counter-clockwise.
        FloatRange startRotation{0.0f};
        Color startColor = Color::White();
        /// World units per second², added to the velocity (negative y falls).
        Vec2 gravity{0, 0};
        /// Particles alive at once; more are not emitted.
        int maxParticles = 200;
    } main;
    struct Emission {
        /// Particles per second while playing.
        float rateOverTime = 10.0f;
        /// Emitted at once at the start of every cycle.
        int burstCount = 0;
    } emission;
    struct Shape {
        /// Degrees, counter-clockwise from +x: the centre of the cone.
        float direction = 90.0f;
        /// Full opening of the cone in degrees (360: all around).
        float spread = 30.0f;
        /// Particles start anywhere within this radius of the object (world units).
        float radius = 0.0f;
    } shape;
    /// Colour multiplied over the lifetime, from start to end (alpha included).
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd = Color::White();
    /// Size multiplier at the end of life (1 at its start).
    float sizeOverLifetimeEnd = 1.0f;
    /// Null: a soft round dot.
    SpritePtr sprite;

    /// Starts emitting (from the start of a cycle if it was stopped); with children, their emitters too.
    void Play(bool withChildren = true);
    /// Stops emitting; living particles finish their lives.
    void Stop(bool withChildren = true);
    /// Stops emitting and removes every particle now.
    void StopAndClear(bool withChildren = true);
    /// Removes every particle, keeps emitting if playing.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    /// Playing: emitting, or stopped by the end of a cycle that does not loop but with particles alive.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    int particleCount() const { return int(particles_.size()); }

    /// Starts playing at the next Update when playOnAwake is set and it is not playing yet.
    void OnEnable() override;
    /// Moves, ages and emits on scaled time.
    void Update() override;
    Rect GetBounds() const override;
    void Draw(Renderer& renderer, const WorldView& view) const override;

    struct Particle {
        Vec2 position;  // world units
        Vec2 velocity;  // world units per second
        float age = 0, lifetime = 1;
        float size = 0.2f, rotation = 0;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    /// Advances by `seconds` as Update does (tests, or warming an effect up).
    void Simulate(float seconds);

private:
    void Spawn();
    float Rand(float lo, float hi);
    template <class Fn>
    void ForSelfAndChildren(bool withChildren, Fn fn);

    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float cycleTime_ = 0, emitDebt_ = 0;
    bool burstDone_ = false;
    bool playOnEnablePending_ = false;
    uint32_t rng_ = 0;  // its own generator: effects never shift the game's random sequence
};

}  // namespace rv
