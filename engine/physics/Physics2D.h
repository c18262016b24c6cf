#pragma once
// The physics world's settings and queries, for game code: gravity, which layers collide, ray
// casts and overlap tests. Queries see the bodies where the transforms are now (moves made by code
// since the last step are taken first). Distances are world units, angles degrees.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace rv {

class Collider2D;

class Physics2D {
public:
    /// Every layer, as a mask.
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// The mask with just `layer`'s bit set.
    static constexpr uint32_t LayerBit(int layer) { return 1u << (layer & 31); }

    /// World units per second squared (default (0, -9.81)).
    static Vec2 gravity();
    static void SetGravity(Vec2 g);
    /// Colliders on layers a and b stop (ignore = true) or start touching each other.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// One row of the layer matrix: the layers that `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);
    /// Whether ray casts and overlap tests report triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Gravity, layer matrix and query settings back to their defaults.
    static void ResetSettings();

    /// The nearest hit along the ray within `distance` on the layers of `layerMask`; empty if none.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                uint32_t layerMask = kAllLayers);
    /// The `maxHits` nearest hits, nearest first. A ray that starts inside a shape hits it at 0.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                                uint32_t layerMask = kAllLayers, int maxHits = 64);
    /// As RaycastAll, into a vector the caller keeps (cleared first); returns the hit count.
    static int RaycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, int maxHits,
                          std::vector<RaycastHit2D>& out);
    /// A collider whose shape holds the point (the first made), or nullptr.
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    /// A collider that overlaps the circle (the first made), or nullptr.
    static Collider2D* OverlapCircle(Vec2 centre, float radius, uint32_t layerMask = kAllLayers);
    /// Every collider that overlaps the circle, in the order they were made; returns the count.
    static int OverlapCircleAll(Vec2 centre, float radius, std::vector<Collider2D*>& out,
                                uint32_t layerMask = kAllLayers);
    /// Moves bodies to transforms changed by code now, rather than at the next step or query.
    static void SyncTransforms();
};

}  // namespace rv
