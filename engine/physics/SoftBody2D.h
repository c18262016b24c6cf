#pragma once
// A soft body: a ring of small round bodies (its points) held by springs to their neighbours and
// to a round core, drawn as the object's sprite deformed over the ring. It is built when its
// object starts, at the object's scale and the gravity scale set by then, so a spawner sets both
// in the frame it makes the copy. Each point carries the object's tag and layer, reports its
// contacts to the object (a point against another soft body's point reaches both objects) and
// knows its soft body (SoftBodyPoint). The object's position follows the ring's centre; code
// does not move the object after the start.
//
//   SoftBodySettings s;          // the defaults make a wobbly ball
//   s.points = 16;
//   auto& body = bubble.AddComponent<SoftBody2D>(Sprites::Load("Ferry Scene/bubble"), s);
//   body.SetGravityScale(0.6f);  // before the object starts
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"

namespace rv {

class Rigidbody2D;
class SoftBody2D;

/// How a soft body is made. Sizes are shares of the sprite's half width (its radius).
struct SoftBodySettings {
    /// Bodies on the ring (at least 6).
    int points = 16;
    /// Radius of each point, as a share of the radius; the ring's outer edge is the sprite's edge.
    float pointRadius = 0.12f;
    /// Radius of the round core, as a share of the radius; the ring squashes until it meets it.
    float coreRadius = 0.42f;
    /// Springs between neighbours on the ring: oscillations per second and damping ratio.
    float ringFrequency = 7;
    float ringDamping = 0.5f;
    /// Springs also join second neighbours, so a hard knock cannot fold the ring (more to solve).
    bool bendSprings = true;
    /// Springs from each point to the core: the wobble.
    float coreFrequency = 3.5f;
    float coreDamping = 0.25f;
    /// Kilograms of the whole body (points and core together).
    float mass = 1;
    float friction = 0.3f;
    float bounciness = 0.15f;
    /// Linear damping per second of every body.
    float drag = 0.05f;
};

/// On each point of a soft body: the link back to it.
class SoftBodyPoint final : public ComponentT<SoftBodyPoint> {
public:
    Handle<SoftBody2D> softBody;
};

class SoftBody2D final : public ComponentT<SoftBody2D> {
public:
    SoftBody2D() = default;
    explicit SoftBody2D(SpritePtr sprite, const SoftBodySettings& settings = {})
        : sprite(std::move(sprite)), settings(settings) {}

    /// The picture; its size at the object's scale is the body's size.
    SpritePtr sprite;
    /// Read when the body is built.
    SoftBodySettings settings;

    /// Multiplies the world's gravity for every body of it (also after it was built).
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    /// The bodies exist (the object has started).
    bool IsBuilt() const { return !rt_.points.empty(); }
    int PointCount() const { return int(rt_.points.size()); }
    /// The object of ring point i (nullptr when not built or gone).
    GameObject* Point(int i) const;
    /// The core's object (nullptr when not built).
    GameObject* Core() const { return rt_.core.Get(); }
    /// Centre of the ring in world units (the object's position once built).
    Vec2 Centre() const;
    /// Mean velocity of the ring, world units per second.
    Vec2 Velocity() const;
    /// Ring's height over its width: 1 round, below 1 squashed flat, above 1 squeezed tall.
    float Aspect() const;
    /// The drawing: its opacity is the mesh's alpha (a fade tweens it).
    MeshRenderer* mesh() const;
    /// Opacity of the drawing, 0..1.
    float alpha() const;
    void SetAlpha(float a);

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    void Build();
    void Follow();
    void UpdateMesh();
    GameObject& MakeBody(const char* name, Vec2 at, float radius, float mass);

    // Built at the start; a copy starts without any.
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        std::vector<Handle<GameObject>> points;
        std::vector<Handle<Rigidbody2D>> bodies;  // the ring's, then the core's
        Handle<GameObject> core;
        std::vector<float> angles;  // each point's angle on the ring, radians
        float pointRadius = 0;      // world units
        // The mesh whose uvs were last written, and for which ring (cleared when the ring is made
        // or taken apart): the uvs follow the ring's angles alone, so they are written once.
        const MeshRenderer* uvsWrittenOn = nullptr;
        bool uvsForBuiltRing = false;
    };
    float gravityScale_ = 1;
    Runtime rt_;
};

}  // namespace rv
