#include "game/scenes/FerryScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SoftBody2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/core/Constants.h"
#include "game/core/Tags.h"
#include "game/core/Utilities.h"
#include "game/ferry/BubbleScript.h"
#include "game/ferry/FerryController.h"
#include "game/ferry/FerryGameScript.h"
#include "game/ingame/RetryCanvasController.h"
#include "game/play/BackgroundController.h"
#include "game/play/RandomMovementScript.h"
#include "game/play/ViewAnchor.h"
#include "game/play/WaterReflectionScript.h"
#include "game/scenes/PickupTemplates.h"
#include "game/scenes/RetryCanvasBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/widgets/LevelChanger.h"

namespace rovanta {
namespace {

using namespace rv;
using pickups::Clip;
using pickups::Draw;

constexpr kit::ArtFolder kArt{"Ferry Scene"};
constexpr kit::ArtFolder kDriveArt{"Drive Scene"};
constexpr Vec2 kCentre{0.5f, 0.5f}, kTopCentre{0.5f, 1}, kBottomCentre{0.5f, 0};

// --- The waves ------------------------------------------------------------------------------------

// One wave tile: 16 units wide, four crests a period of 4 apart, the troughs at both ends so tiles
// of any stretch join; its top follows the drawing's foam line.
constexpr Vec2 kWaveSize{16, 3.2f};
constexpr float kWaveTroughY = 0.5f, kWaveCrestY = 1.0f, kWavePeriod = 4, kWaveBottomY = -1.0f;
// The outline follows the foam line in steps this long.
constexpr float kWaveSampleStep = 1.0f;
// Each wave is drawn this much wider than it is laid.
constexpr float kWaveOverlap = 1.006f;
// How far the drawn sea rises and falls, world units.
constexpr float kWaveHeave = -0.06f;

// The wave's body as upright strips, one per step of the foam line: each strip is a small convex
// piece, so a point of a bubble meets only the one or two under it (a single outline would be cut
// into long slivers that every point near the surface has to be tested against).
std::vector<std::vector<Vec2>> WaveStrips() {
    std::vector<std::vector<Vec2>> strips;
    const float half = kWaveSize.x / 2;
    const float mid = (kWaveTroughY + kWaveCrestY) / 2, amp = (kWaveCrestY - kWaveTroughY) / 2;
    auto surface = [&](float x) { return mid - amp * std::cos(2 * kPi * (x + half) / kWavePeriod); };
    const int steps = int(kWaveSize.x / kWaveSampleStep + 0.5f);
    for (int i = 0; i < steps; ++i) {
        const float x0 = -half + float(i) * kWaveSampleStep, x1 = x0 + kWaveSampleStep;
        strips.push_back({{x0, kWaveBottomY}, {x1, kWaveBottomY}, {x1, surface(x1)}, {x0, surface(x0)}});
    }
    return strips;
}

GameObject& BuildWave(World& w, GameObject& templates) {
    GameObject& wave = w.CreateObject("Wave", &templates);
    wave.SetTag(Tags::kGround);
    wave.SetLayer(FerryScene::kWaveLayer);
    // The sprite on the wave itself gives its size (waves are laid by it); what shows is a copy a
    // hair wider, so neighbouring stretches overlap and no seam of sky shows between them.
    SpritePtr drawing = kArt.Sized("wave", kWaveSize, kCentre, 0x1E88C7FF);
    Draw(wave, drawing, SortingLayer::Midground, 2).SetEnabled(false);
    GameObject& shown = w.CreateObject("WaveDrawing", &wave);
    shown.transform().SetLocalScale({kWaveOverlap, 1, 1});
    Draw(shown, drawing, SortingLayer::Midground, 2);
    // The sea heaves a little under its foam (the drawing only; the water the ferry rides stays).
    auto heave = Clip(2.4f, true);
    heave->Offset(0, {0, 0}).Offset(1.2f, {0, kWaveHeave}).Offset(2.4f, {0, 0});
    auto& anim = shown.AddComponent<Animator>();
    anim.AddState("WaveHeave", heave);
    anim.defaultState = "WaveHeave";
    wave.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    for (std::vector<Vec2>& strip : WaveStrips())
        wave.AddComponent<PolygonCollider2D>(std::move(strip)).SetFriction(0.6f);
    return wave;
}

// --- Bubbles --------------------------------------------------------------------------------------

// The "+1" of a bubble that lands, larger than the road's: it swells well past its size and settles
// a quarter larger.
GameObject& BuildPlusOne(World& w, GameObject& templates) {
    GameObject& plus = w.CreateObject("PlusOne", &templates);
    pickups::AddPlusOne(plus, 1.4f, 1.25f).defaultState = "PlusOneAppearance";
    return plus;
}

GameObject& BuildBubbleBoom(World& w, GameObject& templates) {
    GameObject& boom = w.CreateObject("BubbleBoom", &templates);
    SpritePtr s = kArt.Sized("bubbleBoom", {4.8f, 4.8f}, kCentre, 0x7FE0D880);
    // The burst sprite is drawn at the bubble's size: its scale comes from the bubble.
    Draw(boom, Sprite::CreateSized(s->texture(), {2, 2}, s->rect(), kCentre), SortingLayer::Default, 6);
    auto& anim = boom.AddComponent<Animator>();
    auto pop = Clip(0.5f, false);
    pop->Scale(0, {0.7f, 0.7f})
        .Scale(0.2f, {1.15f, 1.15f})
        .Scale(0.5f, {1.3f, 1.3f})
        .Alpha(0, 1)
        .Alpha(0.15f, 1)
        .Alpha(0.5f, 0);
    anim.AddState("BubbleBoom", pop);
    anim.defaultState = "BubbleBoom";
    return boom;
}

GameObject& BuildBubble(World& w, GameObject& templates) {
    GameObject& bubble = w.CreateObject("Bubble", &templates);
    bubble.SetTag(Tags::kBubble);
    bubble.SetLayer(FerryScene::kBubbleLayer);
    // Drawn the size of a Small bubble on the reference view: four points and eight tenths wide.
    SpritePtr s = kArt.Sized("bubble", {4.8f, 4.8f}, kCentre, 0xA8E4FAC0);
    SoftBodySettings soft;
    soft.points = 12;
    soft.bendSprings = false;
    soft.bounciness = 0.25f;
    soft.friction = 0.4f;
    // The soft body first: it puts the bubble where its bodies are before the bubble hears of a touch.
    bubble.AddComponent<SoftBody2D>(s, soft);
    auto& mesh = bubble.AddComponent<MeshRenderer>();
    mesh.sprite = s;
    mesh.sortingLayer = SortingLayer::Default;
    mesh.sortingOrder = 5;
    auto& script = bubble.AddComponent<BubbleScript>();
    script.plusOneGO = &BuildPlusOne(w, templates);
    script.bubbleBoomGO = &BuildBubbleBoom(w, templates);
    return bubble;
}

// --- The ferry ------------------------------------------------------------------------------------

// The spray a hull throws up on one side of the ferry.
ParticleSystem& Breeze(World& w, GameObject& ferry, const char* name, float x, float direction) {
    return kit::AddSpray(w, ferry, name,
                         {.at = {x, -0.25f},
                          .lifetime = {0.35f, 0.7f},
                          .speed = {2.0f, 3.5f},
                          .size = {0.14f, 0.26f},
                          .gravity = -7,
                          .rate = 50,
                          .direction = direction,
                          .spread = 40,
                          .radius = 0.1f,
                          .sizeAtEnd = 0.4f,
                          .sprite = kArt("breeze"),
                          .layer = SortingLayer::Midground,
                          .order = 3});
}

FerryController& BuildFerry(World& w, GameObject& splash) {
    GameObject& ferryGO = w.CreateObject("Ferry");
    ferryGO.SetLayer(FerryScene::kFerryLayer);
    // The pivot rides above the water: the hull dips a little below the foam line.
    const std::string skin = std::string("Skins/") + Constants::DefaultSkinKey + "/ferry";
    Draw(ferryGO, kArt.Sized(skin, {2.6f, 1.4f}, {0.5f, 0.3f}, 0xFF9F1CFF), SortingLayer::Midground, 1);
    ferryGO.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    // The hull and the cabin: a bubble that reaches them lands on the ferry.
    ferryGO.AddComponent<BoxCollider2D>(Vec2{2.2f, 0.95f}, Vec2{0, 0.12f}).SetIsTrigger(true);
    auto& ferry = ferryGO.AddComponent<FerryController>();

    GameObject& aura = w.CreateObject("PerkEffect", &ferryGO);
    aura.transform().SetLocalPosition({0, 0.25f, 0});
    auto stretched = [](SpritePtr s) { return Sprite::CreateSized(s->texture(), {3.4f, 2.3f}, s->rect(), kCentre); };
    SpritePtr magnet = stretched(kDriveArt.Sized("magnetAura", {2.2f, 2.2f}, kCentre, 0x9B5DE560));
    SpritePtr defence = stretched(kDriveArt.Sized("defenceAura", {2.2f, 2.2f}, kCentre, 0x7FE0D860));
    Draw(aura, magnet, SortingLayer::Midground, 4).color.a = 0;
    pickups::AddAuraStates(aura.AddComponent<Animator>(), magnet, defence);
    ferry.perkEffectGO = &aura;

    // Moving right blows spray out behind on the left, moving left on the right.
    ferry.leftBreeze = &Breeze(w, ferryGO, "LeftBreeze", -1.15f, 160);
    ferry.rightBreeze = &Breeze(w, ferryGO, "RightBreeze", 1.15f, 20);

    GameObject& smoke = w.CreateObject("FerrySmoke");
    pickups::AddSmokePuffs(smoke);
    smoke.SetActive(false);
    ferry.smokeGO = &smoke;

    ferry.coinSplashGO = &splash;
    return ferry;
}

// --- Sky and far sea ------------------------------------------------------------------------------

// The sun: 2.2 units across with its glow, its centre at these shares of the view's width and height,
// and on a narrow phone far enough in from the right edge to show its glow whole.
constexpr Vec2 kSunSize{2.2f, 2.2f};
constexpr Vec2 kSunShare{0.802f, 0.88f};
constexpr float kSunEdgeGap = 1.2f;

// A drawing the backdrop fitting stretches: one unit square, whatever its own proportions.
SpritePtr UnitSquare(const char* name, Vec2 pivot, uint32_t placeholder) {
    SpritePtr s = kArt.Sized(name, {1, 1}, pivot, placeholder);
    return Sprite::CreateSized(s->texture(), {1, 1}, s->rect(), pivot);
}

// Something far off on the horizon, drifting across with its faint reflection on the sea.
void Horizon(World& w, const char* name, Vec2 size, float x, float minSpeed, float maxSpeed, float delay,
             bool bothWays) {
    GameObject& go = w.CreateObject(name);
    go.transform().SetPosition({x, 6, 0});
    // Hazy with distance: tinted towards the far sky.
    Draw(go, kArt.Sized(name, size, kBottomCentre, 0x8CCBEAFF), SortingLayer::Background, 2).color = look::kHaze;
    auto& m = go.AddComponent<RandomMovementScript>();
    m.minSpeed = minSpeed;
    m.maxSpeed = maxSpeed;
    m.isFixedY = true;
    m.alignWithHorizon = true;
    m.alignWithHorizonOffsetY = -0.08f;
    m.delayAppearence = delay;
    m.isAllowTwoDirectionsMovement = bothWays;
    m.isRightSpriteDirection = bothWays;
    auto& r = go.AddComponent<WaterReflectionScript>();
    r.isBottomPivot = true;
}

void BuildSky(World& w) {
    GameObject& sky = w.CreateObject("Sky");
    Draw(sky, UnitSquare("backdrop", kTopCentre, 0x5EC8F2FF), SortingLayer::Background, 0);
    sky.AddComponent<BackgroundController>();
    // The sun, high on the right: its own drawing, placed by shares of the view, so it stays round
    // where the sky is stretched (a portrait phone, a wide window) and moves with a resize. At the
    // reference view it stands where the sky's light on the water is drawn below it.
    GameObject& sun = w.CreateObject("Sun");
    Draw(sun, kArt.Sized("sun", kSunSize, kCentre, 0xFFD23FFF), SortingLayer::Background, 1);
    sun.AddComponent<ViewAnchor>(kSunShare, kSunEdgeGap);

    // The far shore drifts past as the ferry sails on; ships cross both ways.
    Horizon(w, "island", {6.0f, 1.5f}, 30, 0.25f, 0.35f, 8, false);
    Horizon(w, "ship", {2.2f, 0.9f}, 4, 0.2f, 0.45f, 5, true);
    Horizon(w, "sailboat", {1.0f, 1.1f}, 25, 0.3f, 0.6f, 3, true);

    std::vector<SpritePtr> clouds;
    for (int i = 1; i <= 3; ++i)
        clouds.push_back(kDriveArt.Sized("cloud_" + std::to_string(i), {2.4f, 1.2f}, kCentre, 0xFFFFFFFF));
    const float startX[] = {3, 40, 12};
    for (int i = 0; i < 3; ++i) {
        GameObject& cloud = w.CreateObject("Cloud" + std::to_string(i + 1));
        cloud.transform().SetPosition({startX[i], 9, 0});
        Draw(cloud, clouds[size_t(i)], SortingLayer::Background, 3);
        auto& m = cloud.AddComponent<RandomMovementScript>();
        m.minSpeed = 0.3f;
        m.maxSpeed = 0.8f;
        m.isSpriteFlippable = false;
        m.delayAppearence = 1.5f * float(i + 1);
        m.randomSprites = clouds;
    }

    // Two gulls gliding over the sea.
    for (int i = 0; i < 2; ++i) {
        GameObject& gull = w.CreateObject("Gull" + std::to_string(i + 1));
        gull.transform().SetPosition({i == 0 ? -2.0f : 30.0f, 8.8f, 0});
        SpritePtr up = kArt.Sized("gull_0", {0.7f, 0.4f}, kCentre, 0xFFFFFFFF);
        SpritePtr down = kArt.Sized("gull_1", {0.7f, 0.4f}, kCentre, 0xFFFFFFFF);
        Draw(gull, up, SortingLayer::Background, 4);
        auto& flap = gull.AddComponent<Animator>();
        auto flapClip = Clip(0.5f, true);
        flapClip->Frames({up, up, down});
        flap.AddState("GullFly", flapClip);
        flap.defaultState = "GullFly";
        auto& m = gull.AddComponent<RandomMovementScript>();
        m.minSpeed = 1.2f;
        m.maxSpeed = 2.0f;
        m.delayAppearence = 3 + 4.0f * float(i);
    }
}

// --- The boundary -----------------------------------------------------------------------------------

// Out of sight on every side the strip and the falling things can leave by: a trigger far enough
// left that a wave of the widest stretch is wholly gone when it meets it, a trigger under the
// screen for what falls, and a floor beneath that for anything that slipped past.
void AddBoundary(GameObject& driverGO) {
    const float widest = kWaveSize.x * FerryGameScript::kWaveMaxStretch;
    driverGO.AddComponent<BoxCollider2D>(Vec2{40, 80}, Vec2{-widest - 1 - 20, 10}).SetIsTrigger(true);
    driverGO.AddComponent<BoxCollider2D>(Vec2{400, 20}, Vec2{100, -15}).SetIsTrigger(true);
    driverGO.AddComponent<BoxCollider2D>(Vec2{400, 4}, Vec2{100, -40});
}

void SetLayers() {
    using F = FerryScene;
    auto bits = [](std::initializer_list<int> layers) {
        uint32_t m = 0;
        for (int l : layers) m |= Physics2D::LayerBit(l);
        return m;
    };
    // Set row by row; each row is the same as its column, so the matrix stays as written.
    Physics2D::SetLayerCollisionMask(F::kWaveLayer, bits({F::kBubbleLayer, F::kBoundaryLayer}));
    Physics2D::SetLayerCollisionMask(F::kBubbleLayer,
                                     bits({F::kWaveLayer, F::kBubbleLayer, F::kFerryLayer, F::kBoundaryLayer}));
    Physics2D::SetLayerCollisionMask(F::kFerryLayer, bits({F::kBubbleLayer, F::kPickupLayer}));
    Physics2D::SetLayerCollisionMask(F::kPickupLayer, bits({F::kFerryLayer, F::kBoundaryLayer}));
    Physics2D::SetLayerCollisionMask(F::kBoundaryLayer, bits({F::kWaveLayer, F::kBubbleLayer, F::kPickupLayer}));
}

}  // namespace

void FerryScene::Build(World& w) {
    SetLayers();
    kit::OpenModeScene(w, {.orthographicSize = kOrthographicSize,
                           .background = look::kSeaDeep,
                           .musicKey = Constants::FerryMusicKey,
                           .musicObject = "FerryMusic"});

    BuildSky(w);

    GameObject& driverGO = w.CreateObject("FerryGameScript");
    driverGO.SetLayer(kBoundaryLayer);
    auto& driver = driverGO.AddComponent<FerryGameScript>();
    AddBoundary(driverGO);

    GameObject& templates = w.CreateObject("Templates");
    templates.SetActive(false);
    driver.groundGameObject = &BuildWave(w, templates);
    GameObject& splash = pickups::BuildCoinSplash(w, templates);
    driver.coinGameObject = &pickups::BuildCoin(w, templates, splash, kPickupLayer);
    driver.perkGO = &pickups::BuildPerk(w, templates, kPickupLayer);
    // Coins and perks fall behind the waves: what the ferry misses sinks into the sea.
    for (GameObject* pickup : {driver.coinGameObject.Get(), driver.perkGO.Get()}) {
        auto* sr = pickup->GetComponent<SpriteRenderer>();
        sr->sortingLayer = SortingLayer::Midground;
        sr->sortingOrder = 0;
    }
    driver.obstacleGameObject = &BuildBubble(w, templates);

    // The deep water under the wave stretches: what falls past the ferry sinks out of sight.
    GameObject& deep = w.CreateObject("DeepSea");
    const float waveBottom = FerryGameScript::GetWavePosition().y - kWaveSize.y / 2 + 0.1f;
    deep.transform().SetPosition({Utilities::GetScreenSize().x / 2, waveBottom, 0});
    Draw(deep, Sprite::CreateSized(Texture::Solid(2, 2, 0x176DA3FF), {80, waveBottom + 2}, {}, kTopCentre),
         SortingLayer::Midground, 2);

    GameObject& newscore = w.CreateObject("NewScore");
    Draw(newscore, kDriveArt.Sized("newBest", {2.0f, 1.2f}, kCentre, 0xFFD23FFF), SortingLayer::Midground, 5);
    newscore.transform().SetPosition({-20, 6, 0});
    newscore.SetActive(false);
    driver.newscoreGO = &newscore;

    driver.ferryGO = &BuildFerry(w, splash).gameObject();
    // The in-game canvas over the sea, and the scene's fades (the home button and the shop use them).
    LevelChanger& changer = LevelChanger::AddToScene(w);
    // The ferry, lifted by a wave's crest or a bubble, reaches 0.62 of the view's height.
    driver.retryCanvasController = &BuildRetryCanvas(w, changer,
                                                     {.vehiclesTop = 0.62f, .vehicle = driver.ferryGO.Get()});
}

}  // namespace rovanta
