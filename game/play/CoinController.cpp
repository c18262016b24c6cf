/*
 * Runs a coin from its look to its pickup. Update picks the animation and decides whether the
 * Magnet captures the coin; from then on FixedUpdate pulls it towards Utilities::vehicleLastPos, a
 * larger share of the gap at each step, until it is close enough for Collect. Collect and
 * MakeSplash are static and work on the objects passed in, while the live coin list, the balance
 * and the X2 state are shared through Utilities.
 */
#include "game/play/CoinController.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Utilities.h"
#include "game/play/BackgroundController.h"

namespace rovanta {

namespace {
// The look a coin shows: doubled while X2 runs, blinking in its last 2.5 seconds.
constexpr float kX2BlinkSeconds = 2.5f;
}  // namespace

void CoinController::Start() {
    animator = gameObject().GetComponent<rv::Animator>();
    rb2d = gameObject().GetComponent<rv::Rigidbody2D>();
}

void CoinController::Update() {
    // Capture is one-way: nothing here clears isMagnetic, so a coin already flying still arrives
    // after the Magnet has run out.
    if (!isMagnetic && Utilities::currentHopperState == HopperStateMagnet) {
        const rv::Vec3 p = transform().position();
        // In a drive view 13 units wide, coins at x = 10 or less are captured; on the ferry, those
        // at or below the horizon.
        const bool captured = (Utilities::currentGameMode == GameModeDrive &&
                               p.x <= Utilities::GetScreenSize().x / kDriveCaptureWidthDivisor) ||
                              (Utilities::currentGameMode == GameModeFerry &&
                               p.y <= BackgroundController::GetHorizonLinePosition().y);
        if (captured) {
            isMagnetic = true;
            // Kinematic, so that gravity does not work against the positions FixedUpdate sets.
            if (rv::Rigidbody2D* rb = rb2d.Get()) rb->SetBodyType(rv::RigidbodyType2D::Kinematic);
        }
    }
    const char* look = !Utilities::isCoinX2                                         ? "CoinIdle"
                       : Utilities::x2CoinPerkTimeDurationRemain <= kX2BlinkSeconds ? "CoinX2Blink"
                                                                                    : "CoinX2";
    // Play is called only when the look changes, not on every frame.
    if (lastAnimationName != look) {
        lastAnimationName = look;
        if (rv::Animator* a = animator.Get()) a->Play(look);
    }
}

void CoinController::FixedUpdate() {
    if (!isMagnetic) return;
    // Raised before use: the first step covers 5.5 % of the gap, the next 6 %, so with the vehicle
    // at rest 10 units shrink to 9.45, then to about 8.88.
    if (currentLerpFactor <= 1) currentLerpFactor += kLerpSpeedUpDelta;
    const rv::Vec3 target = Utilities::vehicleLastPos;
    rv::Vec3 p = transform().position();
    p.x += (target.x - p.x) * currentLerpFactor;
    p.y += (target.y - p.y) * currentLerpFactor;
    transform().SetPosition({p.x, p.y, 0});
    const float dx = target.x - p.x, dy = target.y - p.y;
    if (std::sqrt(dx * dx + dy * dy) <= kDistroyCoinDistance) Collect(gameObject(), coinSplashGO.Get());
}

rv::GameObject* CoinController::MakeSplash(rv::GameObject& splashTemplate, rv::Vec3 at) {
    rv::GameObject& splash = splashTemplate.world().Instantiate(splashTemplate);
    splash.SetActive(true);
    float lifetime = 0;
    if (auto* anim = splash.GetComponent<rv::Animator>()) {
        static const std::string kVariants[] = {"CoinSplashIdle1", "CoinSplashIdle2", "CoinSplashIdle3"};
        anim->Restart(kVariants[rv::random::Range(1, 4) - 1]);
        // Read after Restart, so that it is the length of the variant just chosen.
        lifetime = anim->CurrentStateLength();
    }
    const auto* sr = splash.GetComponent<rv::SpriteRenderer>();
    const float s = sr && sr->sprite ? sr->sprite->worldSize().x : 0;
    // Scatters the splash sideways by up to a quarter of its width: ±0.5 for a sprite 2 units
    // wide.
    splash.transform().SetPosition({rv::random::Range(at.x - s / 4, at.x + s / 4), at.y, 0});
    splash.world().Destroy(splash, lifetime);
    return &splash;
}

void CoinController::Collect(rv::GameObject& coin, rv::GameObject* splashTemplate) {
    if (coin.IsDestroying()) return;  // a coin touched and reached by the magnet in one frame counts once
    if (splashTemplate) MakeSplash(*splashTemplate, coin.transform().position());
    Utilities::coins.Remove(coin);
    coin.world().Destroy(coin);
    Utilities::UpdateCoinsCount(Utilities::CoinsCountPlus(Utilities::isCoinX2 ? 2 : 1));
    Utilities::DoHaptic(HapticKindLightImpact);
    MusicBox::PlaySound(SoundNames::kGatherCoin, 0, 0.1f);
}

// Start looks up the body and the animator again, but coinSplashGO is set nowhere else in this
// class, so it depends on this remapping.
void CoinController::RemapReferences(const rv::CloneMap& map) {
    rb2d = map.Remap(rb2d);
    animator = map.Remap(animator);
    coinSplashGO = map.Remap(coinSplashGO);
}

}  // namespace rovanta
