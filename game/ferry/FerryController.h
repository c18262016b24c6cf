#pragma once
// The player's ferry in ferry mode. It follows a finger (the mouse on a desktop) left and right,
// keeping the offset at which the finger came down and staying inside the screen; every frame it
// finds the water straight below (or, failing that, above) and sits on it, leaning with its slope,
// so it rides the scrolling waves. Fast drags blow breeze particles; it wears the chosen skin,
// collects coins and perks, runs the perk timers, and ends the run when an unscored bubble lands on
// it while Defence is off.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/drive/GestureRecognizer.h"

namespace rovanta {

class FerryController : public rv::ComponentT<FerryController>, public GestureRecognizer {
public:
    FerryController() { SWIPE_VELOCITY = 300; }

    /// The one ferry sprite (read by GetStartPosition).
    static inline rv::Handle<rv::SpriteRenderer> spriteRenderer;
    /// Seconds each perk lasts.
    float magnetEffectDuration = 12, defenceEffectDuration = 12, x2EffectDuration = 12;
    /// Crash smoke, hidden except after a crash.
    rv::Handle<rv::GameObject> smokeGO;
    /// The aura over the ferry while Magnet or Defence runs (animation states).
    rv::Handle<rv::GameObject> perkEffectGO;
    /// Breeze on the left and on the right of the ferry.
    rv::Handle<rv::ParticleSystem> leftBreeze, rightBreeze;
    /// Template of the splash shown where a coin is collected.
    rv::Handle<rv::GameObject> coinSplashGO;
    /// Grab offset: ferry x minus finger x when a drag began; 0 while no drag is under way.
    float mouseFerryPosDiff = 0;
    bool isSkinUpdated = false;
    /// Finger position in the previous frame of a drag (world units); zero when none.
    rv::Vec3 previousPos{};
    bool isLeftBreeze = false, isRightBreeze = false;

    /// A drag faster than this (world units per frame) blows the breeze.
    static constexpr float kBreezeMinDistance = 0.35f;
    /// The ferry's pivot rides this far above the water surface.
    static constexpr float kWaterOffset = 0.28f;
    /// Ray hits looked through for the water.
    static constexpr int kMaxRayHits = 10;

    /// Two thirds of the ferry's width from the left edge, on the wave line; (0, 0) before the
    /// ferry scene has started.
    static rv::Vec2 GetStartPosition();

    /// A new run: back to the start, and the skin is chosen again.
    void StartNewGame();

    void Start() override;
    void Update() override;
    /// The skin.
    void LateUpdate() override;
    void OnTriggerEnter2D(rv::Collider2D& other) override;
    void OnDestroy() override;
    void RemapReferences(const rv::CloneMap& map) override;

    // --- Steps (public for the tests) ---
    void UpdatePosXWithMousePos(rv::Vec3 pos);
    void ProcessBreeze(rv::Vec3 currentPos);
    /// Sits on the first wave along the ray; false (nothing changed) when there is none.
    bool UpdatePosYWithRaycast(rv::Vec2 origin, rv::Vec2 direction);
    /// Degrees of the surface under the hit: leaning left where the water rises to the right.
    static float GetWaterAngleWithRaycast(const rv::RaycastHit2D& hit);

private:
    void MobileUpdate();
    void DesktopUpdate();
    void ReleaseDrag();
    rv::RaycastHit2D GetDownWaterRaycast(rv::Vec2 origin, rv::Vec2 direction);
    void ProcessPerksEffectDuration();
    void PlayAura(const char* state);
    void CrashInto(rv::GameObject& bubble);
    void TakeCoin(rv::GameObject& coin);
};

}  // namespace rovanta
