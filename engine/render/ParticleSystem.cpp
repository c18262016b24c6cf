#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace rv {
namespace {
uint32_t gNextSeed = 0x2545F491u;

// A soft white dot for emitters without a sprite: alpha falls from the centre to the rim.
const Texture* DefaultDot() {
    static TexturePtr dot = [] {
        constexpr int kSize = 32;
        std::vector<uint8_t> px(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float a = math::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
                uint8_t* p = &px[size_t(y * kSize + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(std::min(255.0f, a * 2.0f * 255.0f));
            }
        return Texture::FromPixels(kSize, kSize, px.data());
    }();
    return dot.get();
}
}  // namespace

float ParticleSystem::Rand(float lo, float hi) {
    if (rng_ == 0) rng_ = (gNextSeed += 0x9E3779B9u) | 1u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return lo + (hi - lo) * float(rng_ >> 8) * (1.0f / 16777215.0f);
}

template <class Fn>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    std::vector<ParticleSystem*> systems;  // on a play or stop, never per frame
    gameObject().GetComponentsInChildren(systems);
    for (ParticleSystem* ps : systems) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        if (ps.emitting_) return;
        ps.playing_ = ps.emitting_ = true;
        ps.cycleTime_ = 0;
        ps.emitDebt_ = 0;
        ps.burstDone_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.playing_ = ps.emitting_ = false; });
}

void ParticleSystem::StopAndClear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
        ps.playing_ = ps.emitting_ = false;
        ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

// Settings are usually made right after AddComponent, which already enabled the component: the
// decision to play waits for the first Update after being enabled.
void ParticleSystem::OnEnable() { playOnEnablePending_ = true; }

void ParticleSystem::Update() {
    if (playOnEnablePending_) {
        playOnEnablePending_ = false;
        if (main.playOnAwake && !playing_) Play(false);
    }
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Spawn() {
    if (int(particles_.size()) >= main.maxParticles) return;
    if (particles_.capacity() == 0) particles_.reserve(size_t(std::max(1, main.maxParticles)));
    Particle p;
    const Transform& t = transform();
    Vec2 origin = t.position().xy();
    if (shape.radius > 0) {
        const float a = Rand(0, 360), r = shape.radius * std::sqrt(Rand(0, 1));
        origin = origin + math::Rotate({r, 0}, a);
    }
    const float dir = shape.direction + t.rotation() + Rand(-shape.spread * 0.5f, shape.spread * 0.5f);
    p.position = origin;
    p.velocity = math::Rotate({Rand(main.startSpeed.min, main.startSpeed.max), 0}, dir);
    p.lifetime = std::max(1e-3f, Rand(main.startLifetime.min, main.startLifetime.max));
    p.size = Rand(main.startSize.min, main.startSize.max);
    p.rotation = Rand(main.startRotation.min, main.startRotation.max);
    p.color = main.startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the living ones; the dead leave without disturbing the drawing order of the rest.
    size_t kept = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = p.velocity + main.gravity * dt;
        p.position = p.position + p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (emitting_) {
        if (!burstDone_) {
            burstDone_ = true;
            Emit(emission.burstCount);
        }
        emitDebt_ += emission.rateOverTime * dt;
        const int n = int(emitDebt_);
        emitDebt_ -= float(n);
        Emit(n);
        cycleTime_ += dt;
        if (cycleTime_ >= main.duration) {
            if (main.looping && main.duration > 0) {
                cycleTime_ = std::fmod(cycleTime_, main.duration);
                burstDone_ = false;
            } else {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Rect ParticleSystem::GetBounds() const {
    if (particles_.empty()) {
        const Vec3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    Vec2 lo = particles_[0].position, hi = lo;
    for (const Particle& p : particles_) {
        const float h = p.size * std::max(1.0f, sizeOverLifetimeEnd) * 0.75f;  // half a rotated square, rounded up
        lo = {std::min(lo.x, p.position.x - h), std::min(lo.y, p.position.y - h)};
        hi = {std::max(hi.x, p.position.x + h), std::max(hi.y, p.position.y + h)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ParticleSystem::Draw(Renderer& renderer, const WorldView& view) const {
    const Texture* tex = sprite ? sprite->texture().get() : DefaultDot();
    const Rect src = sprite ? sprite->rect() : Rect{};
    const float aspect = sprite && src.w > 0 ? src.h / src.w : 1.0f;
    for (const Particle& p : particles_) {
        const float t = p.age / p.lifetime;
        const Color over = math::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
        const Color c{p.color.r * over.r, p.color.g * over.g, p.color.b * over.b, p.color.a * over.a};
        if (c.a <= 0) continue;
        const float size = p.size * math::Lerp(1.0f, sizeOverLifetimeEnd, t) * view.pixelsPerUnit;
        renderer.DrawTexture(tex, src, view.ToPixels(p.position), {size, size * aspect}, {0.5f, 0.5f}, p.rotation, c);
    }
}

}  // namespace rv
