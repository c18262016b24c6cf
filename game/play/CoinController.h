#pragma once
// The behaviour of every coin: shows the normal or doubled look, and under the Magnet perk takes the
// coin out of the physics and flies it into the vehicle, collecting it on arrival.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/Rigidbody2D.h"

namespace rovanta {

class CoinController : public rv::ComponentT<CoinController> {
public:
    /// Growth of the pull factor per physics step.
    static constexpr float kLerpSpeedUpDelta = 0.005f;
    /// Distance to the vehicle (world units) at which a flying coin is collected.
    static constexpr float kDistroyCoinDistance = 1.0f;
    /// Share of the view's width, from its left edge, inside which the Magnet captures drive coins.
    static constexpr float kDriveCaptureWidthDivisor = 1.3f;

    bool isMagnetic = false;
    rv::Handle<rv::Rigidbody2D> rb2d;
    /// Template of the splash shown where the coin is collected.
    rv::Handle<rv::GameObject> coinSplashGO;
    rv::Handle<rv::Animator> animator;
    std::string lastAnimationName;
    float currentLerpFactor = 0.05f;

    /// Collects `coin`: a splash (a copy of `splashTemplate`, if any) where it was, removal from
    /// Utilities::coins, one coin on the balance (two under X2), a light haptic and the coin sound.
    static void Collect(rv::GameObject& coin, rv::GameObject* splashTemplate);
    /// A splash copy near `at`: one of its three variants, destroyed when its animation ends.
    static rv::GameObject* MakeSplash(rv::GameObject& splashTemplate, rv::Vec3 at);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
