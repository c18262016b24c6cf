#pragma once
// The hopper, the amphibious vehicle of drive mode. It stays near the left edge of the view while
// the course scrolls under it: up (a key on the desktop, a swipe on the phone) jumps, up again in the
// air double-jumps, down dives, which lets it cross water. Walls and unprotected water end the run
// unless Defence is on; coins and perks are collected on contact. It also keeps its shadow, perk
// aura, water spray and skin sprites up to date and publishes its position for the Magnet.
#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"
#include "game/drive/GestureRecognizer.h"

namespace rovanta {

class HopperController : public rv::ComponentT<HopperController>, public GestureRecognizer {
public:
    HopperController() { SWIPE_VELOCITY = 300; }

    /// Seconds each perk lasts.
    float magnetEffectDuration = 12, defenceEffectDuration = 12, x2EffectDuration = 12;
    /// The aura drawn around the hopper while Magnet or Defence runs (animation states).
    rv::Handle<rv::GameObject> perkEffectGO;
    /// The shadow on the road (sprite and animation states).
    rv::Handle<rv::GameObject> hopperShadow;
    rv::Vec3 jumpDestination{};
    /// In dive mode: water is safe.
    bool isDiving = false;
    JumpingType jumpingType = JumpingTypeNone;
    /// Seconds until dive mode ends.
    float divingTimeleft = 0;
    /// Dive time granted by a swipe down and renewed by each water contact, seconds.
    static constexpr float kDivingDuration = 1.0f;
    /// Parts of the vehicle (children of the hopper), each with a sprite.
    rv::Handle<rv::GameObject> bodyGO, bagGO, peopleGO, lifeBeltGO, leftWheelGO, rightWheelGO;
    /// Crash smoke, shown at game over.
    rv::Handle<rv::GameObject> smokeGO;
    /// Water spray while diving through water.
    rv::Handle<rv::GameObject> waterBreezeGO;
    rv::Handle<rv::ParticleSystem> waterBreezePS;
    /// Drawing only, no rule: the splash of a fall into water and the dust of a landing (bursts).
    rv::Handle<rv::ParticleSystem> splashPS, dustPS;
    rv::Sequence currentJumpingSequence;
    /// Tilt of a jump and of a double jump, degrees counter-clockwise.
    static constexpr float kJumpRotationAngle = 6;
    static constexpr float kDoubleJumpRotationAngle = 12;
    float originalRotation = 0, jumpRotation = kJumpRotationAngle, doubleJumpRotation = kDoubleJumpRotationAngle;
    rv::Sequence jumpingDownSequence;
    /// Seconds for which a swipe up that cannot act at once is held (a landing then jumps again).
    static constexpr float kJumpPredictedDelta = 0.2f;
    float currentJumpPredicted = 0;
    bool isWaterBreeze = false;
    /// Template of the splash shown where a coin is collected.
    rv::Handle<rv::GameObject> coinSplashGO;
    /// Key of the skin drawn in this run.
    std::string skinToLoad = "default_skin_key";
    /// The 0.3 s drop of a dive is running.
    bool isDivingJumpDown = false;
    /// The rising half of a jump is running.
    bool jumpingUp = false;
    /// The animator of the vehicle (its idle, jump and dive states); the hopper's own when empty.
    rv::Handle<rv::Animator> hopperAnimator;

    /// Resets the hopper for a run and picks its skin.
    void StartNewGame();
    /// Size of the body sprite at scale 1 (w, h, 0), world units.
    rv::Vec3 GetHopperSize() const;
    /// Resting place: two thirds of a body width from the left edge, on the road.
    rv::Vec2 GetStartPosition() const;
    /// Top of a jump: 3.5 body heights above the road.
    rv::Vec3 GetJumpDestination() const;
    /// World position of the body.
    rv::Vec3 GetHopperPosition() const;

    void Start() override;
    void Update() override;
    /// The skin sprites.
    void LateUpdate() override;
    void OnTriggerEnter2D(rv::Collider2D& other) override;
    void RemapReferences(const rv::CloneMap& map) override;

protected:
    void OnSwipeUp() override {}

private:
    rv::Vec3 GetDoubleJumpDestination() const;
    void UpdateControl(bool swipeUp, bool swipeDown);
    void ProcessPerksEffectDuration();
    void DoJumping();
    void DoDiveJumpDown();
    void UpdateShadow();
    void OnStartJumpingUp();
    void OnStartJumpingDown();
    void OnEndJumpingDown();
    void OnEndDiveJumpingDown();
    /// How a crash into `obstacle` looks: against a wall the vehicle bumps back and the view shakes;
    /// in a pool it slides on until it is over the water and sinks below the surface with a splash;
    /// in a pothole too small to take it, it drops its wheels in and tips. The hopper itself (its
    /// body and box) does not move.
    void ShowCrash(const rv::GameObject& obstacle, bool inWater);
    /// The vehicle's parts back in their place and on their own drawing layer after a sink.
    void RestoreVehicle();
    /// Moves the vehicle and its crash effects `slide` world units right of their place.
    void SetSinkSlide(float slide);

    void StartJump();
    void StartDoubleJump();
    void StartDive();
    void SetShadowAnimation(bool on);
    void PlayAura(const char* state);
    rv::Animator* VehicleAnimator() const;
    /// Loads the drawings of `skinToLoad` once; late update then only hands them out.
    void LoadSkinSprites();

    // The drawings "Drive Scene/Skins/<skin>/" + body, wheel, people, life belt, bag, hopperDive of the
    // skin named in loadedSkin_ (null where the skin lacks one: the part keeps what it shows).
    std::array<rv::SpritePtr, 6> skinSprites_;
    std::string loadedSkin_;
    // How far the vehicle slid on into a pool (world units), and the slide while it runs.
    float sinkSlide_ = 0, sinkEffectsSlide_ = 0;
    // Gone under a pool's surface: it casts no shadow on the road.
    bool sunk_ = false;
    rv::Tween sinkSlideTween_;
};

}  // namespace rovanta
