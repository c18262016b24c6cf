#include "game/drive/HopperController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Tags.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveGameController.h"
#include "game/play/CoinController.h"
#include "game/play/PerkController.h"
#include "game/play/PerkEffects.h"

namespace rovanta {

namespace {
// A jump rises 3.5 body heights above the road; a double jump 2.3 more from where it starts.
constexpr float kJumpHeightFactor = 3.5f;
constexpr float kDoubleJumpHeightFactor = 2.3f;
// A double jump needs the body this far (world units) from its resting place.
constexpr float kDoubleJumpMinDistance = 0.3f;
// Seconds of the drop to the road when diving from the air.
constexpr float kDiveDropSeconds = 0.3f;
// The shadow sits just under the body; 40 % opaque on the road, never below 10 %.
constexpr float kShadowGap = 0.05f;
constexpr float kShadowAlpha = 0.4f;
constexpr float kShadowMinAlpha = 0.1f;
// Size the jump is worked out from while the body has no sprite.
constexpr rv::Vec2 kFallbackBodySize{1.5f, 0.8f};
// How a crash and a landing look (drawing only): drops of the splash, puffs of dust, the view's
// shake (seconds, world units), and the sunk parts' order under the water tiles (which draw at 0).
constexpr int kSplashDrops = 36;
constexpr int kLandingDustPuffs = 8;
constexpr float kCrashShakeSeconds = 0.35f;
constexpr float kCrashShakeStrength = 0.18f;
constexpr int kSunkSortingOrder = -1;
// A vehicle that falls in at a pool's edge slides on over the water before it sinks: it keeps up to
// this far (world units) inside the pool's edges, over this many seconds.
constexpr float kSinkInset = 0.12f;
constexpr float kSinkSlideSeconds = 0.35f;
// Pieces of water closer than this (world units) are one stretch of water.
constexpr float kWaterJoin = 0.02f;

// The drawn extent of `go` from left to right (world x); false when it draws nothing.
bool Extent(const rv::GameObject& go, rv::Vec2& out) {
    const auto* sr = go.GetComponent<rv::SpriteRenderer>();
    if (!sr || !sr->sprite) return false;
    const rv::Rect b = sr->GetBounds();
    out = {b.x, b.x + b.w};
    return true;
}

// The stretch of water `piece` belongs to: its drawing, grown by every piece of water that meets it
// (a pool is laid as tiles side by side).
rv::Vec2 WaterSpan(const rv::GameObject& piece) {
    rv::Vec2 span;
    if (!Extent(piece, span)) return {piece.transform().position().x, piece.transform().position().x};
    std::vector<rv::Vec2> others;
    for (const rv::GameObject* go : piece.world().Roots()) {
        rv::Vec2 s;
        if (go != &piece && go->activeInHierarchy() && go->tag() == Tags::kWater && Extent(*go, s)) others.push_back(s);
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const rv::Vec2 s : others) {
            if (s.x > span.y + kWaterJoin || s.y < span.x - kWaterJoin) continue;
            if (s.x >= span.x && s.y <= span.y) continue;
            span = {std::min(span.x, s.x), std::max(span.y, s.y)};
            grew = true;
        }
    }
    return span;
}

enum SkinPart { kBody, kWheel, kPeople, kLifeBelt, kBag, kDive };
const char* const kSkinPartNames[] = {"body", "wheel", "people", "life belt", "bag", "hopperDive"};

void SetSprite(const rv::Handle<rv::GameObject>& part, const rv::SpritePtr& sprite) {
    // A skin without this drawing keeps the part's present sprite.
    if (!sprite) return;
    rv::GameObject* go = part.Get();
    if (!go) return;
    auto* sr = go->GetComponent<rv::SpriteRenderer>();
    if (sr && sr->sprite != sprite) sr->sprite = sprite;
}

bool UpPressed() {
    using rv::Input;
    using rv::Key;
    return Input::GetKeyDown(Key::Up) || Input::GetKeyDown(Key::W) || Input::GetKeyDown(Key::Space) ||
           Input::GetPadButtonDown(rv::PadButton::DpadUp);
}

bool DownPressed() {
    using rv::Input;
    using rv::Key;
    return Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::S) ||
           Input::GetPadButtonDown(rv::PadButton::DpadDown);
}
}  // namespace

// --- Positions ----------------------------------------------------------------------------------

rv::Vec3 HopperController::GetHopperSize() const {
    const rv::GameObject* body = bodyGO.Get();
    const auto* sr = body ? body->GetComponent<rv::SpriteRenderer>() : nullptr;
    const rv::Vec2 s = sr && sr->sprite ? sr->sprite->worldSize() : kFallbackBodySize;
    return {s.x, s.y, 0};
}

rv::Vec2 HopperController::GetStartPosition() const {
    const float w = GetHopperSize().x;
    return {w - w / 3, DriveGameController::GetGroundPosition().y};
}

rv::Vec3 HopperController::GetJumpDestination() const {
    const rv::Vec2 start = GetStartPosition();
    return {start.x, start.y + kJumpHeightFactor * GetHopperSize().y, 0};
}

rv::Vec3 HopperController::GetDoubleJumpDestination() const {
    return {GetStartPosition().x, transform().position().y + kDoubleJumpHeightFactor * GetHopperSize().y, 0};
}

rv::Vec3 HopperController::GetHopperPosition() const {
    const rv::GameObject* body = bodyGO.Get();
    return body ? body->transform().position() : transform().position();
}

rv::Animator* HopperController::VehicleAnimator() const {
    if (rv::Animator* a = hopperAnimator.Get()) return a;
    return gameObject().GetComponent<rv::Animator>();
}

// --- Lifecycle ----------------------------------------------------------------------------------

void HopperController::Start() {
    if (rv::GameObject* spray = waterBreezeGO.Get()) waterBreezePS = spray->GetComponent<rv::ParticleSystem>();
    const rv::Vec2 start = GetStartPosition();
    transform().SetPosition({start.x, start.y, 0});
    jumpDestination = GetJumpDestination();
    originalRotation = transform().rotation();
    jumpRotation = kJumpRotationAngle;
    doubleJumpRotation = kDoubleJumpRotationAngle;
    if (rv::GameObject* shadow = hopperShadow.Get())
        shadow->transform().SetPosition({start.x, start.y - GetHopperSize().y / 2 - kShadowGap, 0});
    if (rv::GameObject* smoke = smokeGO.Get()) smoke->SetActive(false);
    if (rv::ParticleSystem* ps = waterBreezePS.Get()) ps->Stop();
    isWaterBreeze = false;
    if (loadedSkin_ != skinToLoad) LoadSkinSprites();
}

void HopperController::StartNewGame() {
    isDiving = false;
    jumpingUp = false;
    jumpingType = JumpingTypeNone;
    currentJumpPredicted = 0;
    if (rv::Animator* a = VehicleAnimator()) a->Restart("HopperIdle");
    RestoreVehicle();
    skinToLoad = Utilities::GetRandomSkinToggleState() ? Utilities::GetRandomSkin() : Utilities::GetLastSelectedSkin();
    LoadSkinSprites();
}

void HopperController::LoadSkinSprites() {
    const std::string base = "Drive Scene/Skins/" + skinToLoad + "/";
    for (size_t i = 0; i < skinSprites_.size(); ++i) skinSprites_[i] = rv::Sprites::Load(base + kSkinPartNames[i]);
    loadedSkin_ = skinToLoad;
}

void HopperController::Update() {
    const SwipeDirection s = SwipeUpdate();
    bool up, down;
    if (rv::Input::IsMobilePlatform()) {
        up = s == SwipeDirectionUp;
        down = s == SwipeDirectionDown;
    } else {
        // The keys, or a drag of the mouse as a finger would swipe.
        up = UpPressed() || s == SwipeDirectionUp;
        down = DownPressed() || s == SwipeDirectionDown;
    }
    const float dt = rv::Time::DeltaTime();
    divingTimeleft -= dt;
    if (Utilities::currentGameState == GameStateInGame)
        if (rv::GameObject* smoke = smokeGO.Get()) smoke->SetActive(false);
    // During a tutorial step and outside play the hopper takes no input.
    if (Utilities::currentTutorialState == TutorialStateNone && Utilities::currentGameState == GameStateInGame)
        UpdateControl(up, down);
    if (jumpingType == JumpingTypeJump || jumpingType == JumpingTypeDoubleJump) divingTimeleft = kDivingDuration;
    ProcessPerksEffectDuration();
    UpdateShadow();
    Utilities::vehicleLastPos = GetHopperPosition();
    Utilities::hopperStartPos = GetStartPosition();
}

void HopperController::LateUpdate() {
    // The skin may be changed from outside between runs: its drawings are looked up again then only.
    if (loadedSkin_ != skinToLoad) LoadSkinSprites();
    if (isDiving) {
        SetSprite(bodyGO, skinSprites_[kDive]);
        return;
    }
    SetSprite(bodyGO, skinSprites_[kBody]);
    SetSprite(leftWheelGO, skinSprites_[kWheel]);
    SetSprite(rightWheelGO, skinSprites_[kWheel]);
    SetSprite(peopleGO, skinSprites_[kPeople]);
    SetSprite(lifeBeltGO, skinSprites_[kLifeBelt]);
    SetSprite(bagGO, skinSprites_[kBag]);
}

// --- Control ------------------------------------------------------------------------------------

void HopperController::UpdateControl(bool swipeUp, bool swipeDown) {
    currentJumpPredicted -= rv::Time::DeltaTime();
    if (divingTimeleft <= 0 && isDiving) {
        isDiving = false;
        SetShadowAnimation(true);
        if (rv::Animator* a = VehicleAnimator()) a->Restart("HopperIdle");
        if (rv::GameObject* shadow = hopperShadow.Get())
            if (auto* a = shadow->GetComponent<rv::Animator>()) a->Restart("HopperShadowIdle");
    }
    if (jumpingType == JumpingTypeNone && !isDivingJumpDown && (swipeUp || currentJumpPredicted > 0)) {
        StartJump();
        if (swipeUp) currentJumpPredicted = kJumpPredictedDelta;
        return;
    }
    if (swipeUp && jumpingType == JumpingTypeJump && currentJumpPredicted <= 0 && !isDivingJumpDown) {
        isDiving = false;
        const rv::Vec2 start = GetStartPosition();
        const rv::Vec3 body = GetHopperPosition();
        const float dx = body.x - start.x, dy = body.y - start.y, dz = body.z;
        // Too close to the road for a second push: the swipe is held instead.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) >= kDoubleJumpMinDistance) StartDoubleJump();
        currentJumpPredicted = kJumpPredictedDelta;
        return;
    }
    if (swipeDown) StartDive();
    if (swipeUp) currentJumpPredicted = kJumpPredictedDelta;
}

void HopperController::StartJump() {
    isDiving = false;
    jumpingType = JumpingTypeJump;
    jumpDestination = GetJumpDestination();
    MusicBox::PlaySound(SoundNames::kHopperJump, 0, 0.1f);
    DoJumping();
}

void HopperController::StartDoubleJump() {
    jumpingType = JumpingTypeDoubleJump;
    jumpDestination = GetDoubleJumpDestination();
    currentJumpingSequence.Kill();
    jumpingDownSequence.Kill();
    MusicBox::PlaySound(SoundNames::kHopperJump, 0, 0.1f);
    DoJumping();
}

void HopperController::StartDive() {
    isDiving = true;
    // A dive cut into a rise drops the hopper: it is no longer rising, so once the dive is over
    // water is dangerous again.
    jumpingUp = false;
    divingTimeleft = kDivingDuration;
    currentJumpingSequence.Kill();
    jumpingDownSequence.Kill();
    DoDiveJumpDown();
}

void HopperController::DoJumping() {
    const float t = DriveGameController::currentJumpingSpeed;
    rv::GameObject& go = gameObject();
    rv::Handle<HopperController> self(this);
    const float startY = GetStartPosition().y;
    currentJumpingSequence = rv::tween::NewSequence();
    currentJumpingSequence
        .AppendCallback([self] {
            if (HopperController* h = self.Get()) h->OnStartJumpingUp();
        })
        .Append(rv::tween::MoveY(go, jumpDestination.y, t).SetEase(rv::Ease::OutQuad))
        .AppendCallback([self] {
            if (HopperController* h = self.Get()) h->OnStartJumpingDown();
        })
        .Append(rv::tween::MoveY(go, startY, t).SetEase(rv::Ease::InOutQuad))
        .AppendCallback([self] {
            if (HopperController* h = self.Get()) h->OnEndJumpingDown();
        })
        .SetTarget(go);
}

void HopperController::OnStartJumpingUp() {
    jumpingUp = true;
    jumpingDownSequence.Kill();
    transform().SetRotation(jumpingType == JumpingTypeDoubleJump ? doubleJumpRotation : jumpRotation);
    SetShadowAnimation(false);
    if (rv::Animator* a = VehicleAnimator()) a->Play("HopperJumpUp");
    if (rv::ParticleSystem* ps = waterBreezePS.Get()) ps->StopAndClear();
    isWaterBreeze = false;
}

void HopperController::OnStartJumpingDown() {
    jumpingUp = false;
    jumpingDownSequence = rv::tween::NewSequence();
    jumpingDownSequence.Append(
        rv::tween::Rotate(gameObject(), originalRotation, DriveGameController::currentJumpingSpeed)
            .SetEase(rv::Ease::OutQuad));
    jumpingDownSequence.SetTarget(gameObject());
}

void HopperController::OnEndJumpingDown() {
    jumpingUp = false;
    jumpingType = JumpingTypeNone;
    transform().SetRotation(originalRotation);
    SetShadowAnimation(true);
    // A little squash on the wheels and a puff of dust; the squash runs back into the idle bob.
    if (rv::Animator* a = VehicleAnimator()) a->Restart(a->HasState("HopperLand") ? "HopperLand" : "HopperIdle");
    if (rv::ParticleSystem* dust = dustPS.Get()) dust->Emit(kLandingDustPuffs);
    if (rv::GameObject* shadow = hopperShadow.Get())
        if (auto* a = shadow->GetComponent<rv::Animator>()) a->Restart("HopperShadowIdle");
}

void HopperController::DoDiveJumpDown() {
    isDivingJumpDown = true;
    transform().SetRotation(originalRotation);
    rv::Handle<HopperController> self(this);
    rv::tween::NewSequence()
        .Append(rv::tween::MoveY(gameObject(), GetStartPosition().y, kDiveDropSeconds).SetEase(rv::Ease::OutQuad))
        .AppendCallback([self] {
            if (HopperController* h = self.Get()) h->OnEndDiveJumpingDown();
        })
        .SetTarget(gameObject());
    SetShadowAnimation(false);
    if (rv::Animator* a = VehicleAnimator()) {
        a->SetEnabled(true);
        a->Play("HopperDive");
    }
}

void HopperController::OnEndDiveJumpingDown() {
    isDivingJumpDown = false;
    jumpingType = JumpingTypeNone;
}

void HopperController::ShowCrash(const rv::GameObject& obstacle, bool inWater) {
    rv::Animator* a = VehicleAnimator();
    if (inWater) {
        const auto parts = {&bodyGO, &bagGO, &peopleGO, &lifeBeltGO, &leftWheelGO, &rightWheelGO};
        // The vehicle's drawn extent, from its parts.
        rv::Vec2 vehicle{0, 0};
        bool any = false;
        for (const auto* part : parts) {
            rv::Vec2 e;
            if (const rv::GameObject* go = part->Get(); go && Extent(*go, e)) {
                vehicle = any ? rv::Vec2{std::min(vehicle.x, e.x), std::max(vehicle.y, e.y)} : e;
                any = true;
            }
        }
        const rv::Vec2 water = WaterSpan(obstacle);
        const float room = (water.y - water.x) - (vehicle.y - vehicle.x);
        if (any && room < 0) {
            // A pothole: too small to sink into, so the wheels drop in and the vehicle tips.
            if (a && a->HasState("HopperSinkHole")) a->Restart("HopperSinkHole");
            if (rv::ParticleSystem* splash = splashPS.Get()) splash->Emit(kSplashDrops / 2);
            return;
        }
        // The parts go behind the road's tiles, so the vehicle sinks under the water's surface; it
        // first slides on until it is over the water alone, so no road tile hides it.
        for (const auto* part : parts)
            if (rv::GameObject* go = part->Get())
                if (auto* sr = go->GetComponent<rv::SpriteRenderer>()) {
                    sr->sortingLayer = rv::SortingLayer::Midground;
                    sr->sortingOrder = kSunkSortingOrder;
                }
        float slide = 0;
        if (any) {
            const float inset = std::min(kSinkInset, room / 2);
            if (vehicle.x < water.x + inset) slide = water.x + inset - vehicle.x;
            if (vehicle.y + slide > water.y - inset) slide = water.y - inset - vehicle.y;
        }
        // The splash and the smoke rise where the vehicle goes in.
        for (rv::GameObject* effect : {splashPS ? &splashPS->gameObject() : nullptr, smokeGO.Get()})
            if (effect) effect->transform().Translate({slide, 0, 0});
        if (slide != 0) {
            rv::Handle<HopperController> self(this);
            sinkSlideTween_ = rv::tween::Float(0, slide, kSinkSlideSeconds, [self](float x) {
                                  if (HopperController* h = self.Get()) h->SetSinkSlide(x);
                              }).SetEase(rv::Ease::OutQuad);
            sinkSlideTween_.SetTarget(gameObject());
        }
        sinkEffectsSlide_ = slide;
        sunk_ = true;
        if (a && a->HasState("HopperSink")) a->Restart("HopperSink");
        if (rv::ParticleSystem* splash = splashPS.Get()) splash->Emit(kSplashDrops);
        return;
    }
    if (a && a->HasState("HopperCrashWall")) a->Restart("HopperCrashWall");
    if (rv::Camera* cam = rv::Camera::Main())
        rv::tween::ShakePosition(cam->gameObject(), kCrashShakeSeconds, {kCrashShakeStrength, kCrashShakeStrength, 0});
}

void HopperController::SetSinkSlide(float slide) {
    if (rv::Animator* a = hopperAnimator.Get()) a->gameObject().transform().Translate({slide - sinkSlide_, 0, 0});
    sinkSlide_ = slide;
}

void HopperController::RestoreVehicle() {
    if (sinkSlideTween_.IsActive()) sinkSlideTween_.Kill();
    SetSinkSlide(0);
    for (rv::GameObject* effect : {splashPS ? &splashPS->gameObject() : nullptr, smokeGO.Get()})
        if (effect) effect->transform().Translate({-sinkEffectsSlide_, 0, 0});
    sinkEffectsSlide_ = 0;
    sunk_ = false;
    // Each part's drawing order within the vehicle, as the scene laid them.
    const std::pair<const rv::Handle<rv::GameObject>*, int> parts[] = {{&bagGO, 1},       {&peopleGO, 2},
                                                                       {&bodyGO, 3},      {&lifeBeltGO, 4},
                                                                       {&leftWheelGO, 5}, {&rightWheelGO, 5}};
    for (const auto& [part, order] : parts)
        if (rv::GameObject* go = part->Get())
            if (auto* sr = go->GetComponent<rv::SpriteRenderer>()) {
                sr->sortingLayer = rv::SortingLayer::Default;
                sr->sortingOrder = order;
            }
}

void HopperController::SetShadowAnimation(bool on) {
    if (rv::GameObject* shadow = hopperShadow.Get())
        if (auto* a = shadow->GetComponent<rv::Animator>()) a->SetEnabled(on);
}

// --- Contacts -----------------------------------------------------------------------------------

void HopperController::OnTriggerEnter2D(rv::Collider2D& other) {
    rv::GameObject& go = other.eventTarget();
    if (go.IsDestroying()) return;
    const std::string& tag = go.tag();
    const bool fatal = ((tag == Tags::kWater && !isDiving && !jumpingUp) || tag == Tags::kWall) &&
                       Utilities::currentHopperState != HopperStateDefence;
    if (fatal) {
        Utilities::currentGameState = GameStateGameOver;
        if (rv::Animator* a = VehicleAnimator()) a->Restart("HopperIdle");
        ShowCrash(go, tag == Tags::kWater);
        if (rv::GameObject* smoke = smokeGO.Get()) smoke->SetActive(true);
        if (rv::ParticleSystem* ps = waterBreezePS.Get()) ps->Stop();
        isWaterBreeze = false;
        Utilities::DoHaptic(HapticKindFailure);
        MusicBox::PlaySound(SoundNames::kHopperCrash, 0, 1);
        MusicBox::DoLowPassEffect(true, true);
        isDiving = false;
        jumpingUp = false;
        jumpingType = JumpingTypeNone;
        currentJumpPredicted = 0;
    }
    if (tag == Tags::kWater) {
        divingTimeleft = kDivingDuration;
        if (isDiving && !isWaterBreeze) {
            if (rv::ParticleSystem* ps = waterBreezePS.Get()) {
                ps->StopAndClear();
                ps->Play(true);
            }
            isWaterBreeze = true;
        }
    } else if (tag == Tags::kGround) {
        if (rv::ParticleSystem* ps = waterBreezePS.Get()) ps->Stop();
        isWaterBreeze = false;
    } else if (tag == Tags::kCoin) {
        CoinController::Collect(go, coinSplashGO.Get());
    } else if (auto* perk = go.GetComponent<PerkController>()) {
        bool taken = false;
        if (const char* aura = perks::TakePerk(go, perk->perkType,
                                               {magnetEffectDuration, defenceEffectDuration, x2EffectDuration}, taken))
            PlayAura(aura);
    }
}

// --- Perks and shadow ---------------------------------------------------------------------------

void HopperController::PlayAura(const char* state) {
    if (rv::GameObject* aura = perkEffectGO.Get())
        if (auto* a = aura->GetComponent<rv::Animator>()) a->Play(state);
}

void HopperController::ProcessPerksEffectDuration() {
    if (const char* aura = perks::ProcessPerksEffectDuration(rv::Time::DeltaTime())) PlayAura(aura);
}

void HopperController::UpdateShadow() {
    rv::GameObject* shadow = hopperShadow.Get();
    if (!shadow) return;
    const float startY = GetStartPosition().y;
    const float span = GetJumpDestination().y - startY;
    const float k = span != 0 ? (transform().position().y - startY) / span : 0;
    if (auto* sr = shadow->GetComponent<rv::SpriteRenderer>())
        sr->color.a = sunk_ ? 0 : std::max(kShadowAlpha - k, kShadowMinAlpha);
    shadow->transform().SetLocalScale({1 - k / 3, 1, 0});
}

void HopperController::RemapReferences(const rv::CloneMap& map) {
    for (rv::Handle<rv::GameObject>* h : {&perkEffectGO, &hopperShadow, &bodyGO, &bagGO, &peopleGO, &lifeBeltGO,
                                          &leftWheelGO, &rightWheelGO, &smokeGO, &waterBreezeGO, &coinSplashGO})
        *h = map.Remap(*h);
    waterBreezePS = map.Remap(waterBreezePS);
    splashPS = map.Remap(splashPS);
    dustPS = map.Remap(dustPS);
    hopperAnimator = map.Remap(hopperAnimator);
}

}  // namespace rovanta
