#include "game/ferry/FerryController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/SoftBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Tags.h"
#include "game/core/Utilities.h"
#include "game/ferry/BubbleScript.h"
#include "game/ferry/FerryGameScript.h"
#include "game/play/CoinController.h"
#include "game/play/PerkController.h"
#include "game/play/PerkEffects.h"

namespace rovanta {

namespace {
constexpr float kRadToDeg = 57.29578f;
// The smoke rises from this share of the ferry's height above its pivot.
constexpr float kSmokeHeightDivisor = 1.5f;

rv::Vec3 ScreenToWorld(rv::Vec2 pixels) {
    const rv::Camera* cam = rv::Camera::Main();
    return cam ? cam->ScreenToWorldPoint(pixels) : rv::Vec3{pixels.x, pixels.y, 0};
}

void StopBreeze(rv::ParticleSystem* ps, bool& flag) {
    if (ps) ps->Stop();
    flag = false;
}
}  // namespace

rv::Vec2 FerryController::GetStartPosition() {
    const rv::SpriteRenderer* sr = spriteRenderer.Get();
    if (!sr) return {};
    const float w = sr->GetBounds().w;
    return {w + w / (-3.0f), FerryGameScript::GetWavePosition().y};
}

void FerryController::Start() {
    spriteRenderer = gameObject().GetComponent<rv::SpriteRenderer>();
    const rv::Vec2 start = GetStartPosition();
    transform().SetPosition({start.x, start.y, transform().position().z});
    if (rv::GameObject* smoke = smokeGO.Get()) smoke->SetActive(false);
    for (const auto* b : {&leftBreeze, &rightBreeze})
        if (rv::ParticleSystem* ps = b->Get()) ps->StopAndClear();
    isLeftBreeze = isRightBreeze = false;
}

void FerryController::OnDestroy() {
    if (spriteRenderer.Get() == gameObject().GetComponent<rv::SpriteRenderer>()) spriteRenderer = {};
}

void FerryController::StartNewGame() {
    isSkinUpdated = false;
    // Before the scene has started there is no start position yet; Start puts it there.
    if (!spriteRenderer) return;
    const rv::Vec2 start = GetStartPosition();
    transform().SetPosition({start.x, start.y, transform().position().z});
    transform().SetRotation(0);
}

void FerryController::Update() {
    switch (Utilities::currentGameState) {
        case GameStateNewGame: StartNewGame(); break;
        case GameStateInGame:
            if (rv::GameObject* smoke = smokeGO.Get()) smoke->SetActive(false);
            // During a tutorial the ferry takes no input.
            if (Utilities::currentTutorialState == TutorialStateNone) {
                if (rv::Input::IsMobilePlatform())
                    MobileUpdate();
                else
                    DesktopUpdate();
            }
            break;
        default: break;
    }
    const rv::Vec2 at = transform().position().xy();
    if (!UpdatePosYWithRaycast(at, {0, -1})) UpdatePosYWithRaycast(at, {0, 1});
    ProcessPerksEffectDuration();
    Utilities::vehicleLastPos = transform().position();
}

// --- Input ----------------------------------------------------------------------------------------

void FerryController::ReleaseDrag() {
    mouseFerryPosDiff = 0;
    StopBreeze(leftBreeze.Get(), isLeftBreeze);
    StopBreeze(rightBreeze.Get(), isRightBreeze);
    previousPos = {};
}

void FerryController::MobileUpdate() {
    if (rv::Input::TouchCount() > 0) {
        const rv::Touch& t = rv::Input::GetTouch(0);
        // A finger resting between the steps of a slow drag holds the drag: letting go there would
        // take the grab offset again at the next step, from where the finger had already moved to,
        // and lose that step's travel (the ferry would stall under a slow finger). At rest it
        // stands still and its breeze stops.
        if (t.phase == rv::TouchPhase::Began || t.phase == rv::TouchPhase::Moved ||
            t.phase == rv::TouchPhase::Stationary) {
            const rv::Vec3 p = ScreenToWorld(t.position);
            UpdatePosXWithMousePos(p);
            ProcessBreeze(p);
            return;
        }
    }
    ReleaseDrag();
}

void FerryController::DesktopUpdate() {
    if (rv::Input::GetMouseButton(0)) {
        const rv::Vec3 p = ScreenToWorld(rv::Input::MousePosition());
        UpdatePosXWithMousePos(p);
        ProcessBreeze(p);
        return;
    }
    ReleaseDrag();
}

void FerryController::UpdatePosXWithMousePos(rv::Vec3 pos) {
    const rv::Vec3 here = transform().position();
    if (mouseFerryPosDiff == 0) mouseFerryPosDiff = here.x - pos.x;
    const float x = std::clamp(pos.x + mouseFerryPosDiff, 0.0f, Utilities::GetScreenSize().x);
    transform().SetPosition({x, here.y, here.z});
}

void FerryController::ProcessBreeze(rv::Vec3 currentPos) {
    const rv::Vec3 zero{};
    const bool fast = !(previousPos == zero) && !(previousPos == currentPos) &&
                      rv::Vec3::Distance(previousPos, currentPos) >= kBreezeMinDistance;
    if (!fast) {
        StopBreeze(leftBreeze.Get(), isLeftBreeze);
        StopBreeze(rightBreeze.Get(), isRightBreeze);
    } else if (currentPos.x > previousPos.x) {
        // Moving right: the wind of the move blows out behind, on the left.
        if (!isLeftBreeze)
            if (rv::ParticleSystem* ps = leftBreeze.Get()) ps->Play();
        isLeftBreeze = true;
        StopBreeze(rightBreeze.Get(), isRightBreeze);
    } else {
        StopBreeze(leftBreeze.Get(), isLeftBreeze);
        if (!isRightBreeze)
            if (rv::ParticleSystem* ps = rightBreeze.Get()) ps->Play();
        isRightBreeze = true;
    }
    previousPos = currentPos;
}

// --- Riding the water ----------------------------------------------------------------------------

rv::RaycastHit2D FerryController::GetDownWaterRaycast(rv::Vec2 origin, rv::Vec2 direction) {
    static thread_local std::vector<rv::RaycastHit2D> hits;
    rv::Physics2D::RaycastAll(origin, direction, rv::Physics2D::kInfinity, rv::Physics2D::kAllLayers, kMaxRayHits,
                              hits);
    for (const rv::RaycastHit2D& h : hits)
        if (h.gameObject && h.gameObject->CompareTag(Tags::kGround)) return h;
    return {};
}

float FerryController::GetWaterAngleWithRaycast(const rv::RaycastHit2D& hit) {
    if (!hit.collider) return 0;
    const rv::Vec2 n = hit.normal;
    const float a = std::fabs(std::atan2(n.x, n.y)) * kRadToDeg;
    return n.x > 0 ? -a : a;
}

bool FerryController::UpdatePosYWithRaycast(rv::Vec2 origin, rv::Vec2 direction) {
    const rv::RaycastHit2D hit = GetDownWaterRaycast(origin, direction);
    if (!hit) return false;
    float angle = GetWaterAngleWithRaycast(hit);
    const rv::Vec3 here = transform().position();
    const float dist = rv::Vec2::Distance(hit.point, here.xy());
    float y;
    if (direction.y <= 0) {
        y = here.y - dist + kWaterOffset;
    } else {
        y = here.y + dist + kWaterOffset;
        angle -= 180;
    }
    transform().SetPosition({here.x, y, here.z});
    transform().SetRotation(angle);
    return true;
}

// --- Perks ----------------------------------------------------------------------------------------

void FerryController::PlayAura(const char* state) {
    if (rv::GameObject* aura = perkEffectGO.Get())
        if (auto* a = aura->GetComponent<rv::Animator>()) a->Play(state);
}

void FerryController::ProcessPerksEffectDuration() {
    if (const char* aura = perks::ProcessPerksEffectDuration(rv::Time::DeltaTime())) PlayAura(aura);
}

// --- Contacts -------------------------------------------------------------------------------------

void FerryController::CrashInto(rv::GameObject& bubble) {
    const BubbleScript* script = bubble.GetComponent<BubbleScript>();
    if (Utilities::currentHopperState == HopperStateDefence || (script && script->isScored) ||
        Utilities::currentGameState == GameStateGameOver)
        return;
    Utilities::currentGameState = GameStateGameOver;
    if (rv::GameObject* smoke = smokeGO.Get()) {
        const rv::SpriteRenderer* sr = spriteRenderer.Get();
        const float h = sr && sr->sprite ? sr->sprite->worldSize().y : 0;
        const rv::Vec3 p = transform().position();
        smoke->transform().SetPosition({p.x, p.y + h / kSmokeHeightDivisor, 0});
        smoke->SetActive(true);
    }
    StopBreeze(leftBreeze.Get(), isLeftBreeze);
    StopBreeze(rightBreeze.Get(), isRightBreeze);
    Utilities::DoHaptic(HapticKindFailure);
    MusicBox::PlaySound(SoundNames::kHopperCrash, 0, 1);
    MusicBox::DoLowPassEffect(true, true);
}

void FerryController::TakeCoin(rv::GameObject& coin) {
    if (rv::GameObject* splash = coinSplashGO.Get()) CoinController::MakeSplash(*splash, coin.transform().position());
    Utilities::coins.Remove(coin);
    coin.world().Destroy(coin);
    // Coins that reach the ferry outside play splash but pay nothing.
    if (Utilities::currentGameState != GameStateInGame) return;
    Utilities::UpdateCoinsCount(Utilities::CoinsCountPlus(Utilities::isCoinX2 ? 2 : 1));
    Utilities::DoHaptic(HapticKindLightImpact);
    MusicBox::PlaySound(SoundNames::kGatherCoin, 0, 0.1f);
}

void FerryController::OnTriggerEnter2D(rv::Collider2D& other) {
    rv::GameObject& part = other.gameObject();
    rv::GameObject& go = other.eventTarget();
    if (go.IsDestroying()) return;
    if (part.CompareTag(Tags::kBubble)) {
        // A body point of a bubble: the bubble is its soft body's object.
        const auto* point = part.GetComponent<rv::SoftBodyPoint>();
        rv::SoftBody2D* soft = point ? point->softBody.Get() : nullptr;
        CrashInto(soft ? soft->gameObject() : go);
        return;
    }
    if (go.CompareTag(Tags::kCoin)) {
        TakeCoin(go);
        return;
    }
    if (auto* perk = go.GetComponent<PerkController>()) {
        bool taken = false;
        if (const char* aura = perks::TakePerk(go, perk->perkType,
                                               {magnetEffectDuration, defenceEffectDuration, x2EffectDuration}, taken))
            PlayAura(aura);
    }
}

// --- Skin -----------------------------------------------------------------------------------------

void FerryController::LateUpdate() {
    if (isSkinUpdated) return;
    if (Utilities::currentGameState != GameStateNewGame && Utilities::currentGameState != GameStateInGame) return;
    const std::string key = Utilities::GetRandomSkinToggleState() ? Utilities::GetRandomSkin()
                                                                  : Utilities::GetLastSelectedSkin();
    // A skin without a ferry drawing keeps the present one (the load logs the missing file).
    if (rv::SpritePtr s = rv::Sprites::Load("Ferry Scene/Skins/" + key + "/ferry"))
        if (rv::SpriteRenderer* sr = gameObject().GetComponent<rv::SpriteRenderer>()) sr->sprite = std::move(s);
    isSkinUpdated = true;
}

void FerryController::RemapReferences(const rv::CloneMap& map) {
    for (rv::Handle<rv::GameObject>* h : {&smokeGO, &perkEffectGO, &coinSplashGO}) *h = map.Remap(*h);
    leftBreeze = map.Remap(leftBreeze);
    rightBreeze = map.Remap(rightBreeze);
}

}  // namespace rovanta
