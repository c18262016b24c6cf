#include "game/scenes/DriveScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Constants.h"
#include "game/core/Tags.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveGameController.h"
#include "game/drive/HopperController.h"
#include "game/drive/ObstacleScript.h"
#include "game/ingame/RetryCanvasController.h"
#include "game/play/BackgroundController.h"
#include "game/play/CoinController.h"
#include "game/play/PerkController.h"
#include "game/play/RandomMovementScript.h"
#include "game/play/WorldLabel.h"
#include "game/scenes/PickupTemplates.h"
#include "game/scenes/RetryCanvasBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/widgets/LevelChanger.h"

namespace rovanta {
namespace {

using pickups::AddAuraStates;
using pickups::Clip;
using pickups::Draw;

using namespace rv;

// --- Sprites ------------------------------------------------------------------------------------

// A drawing of the scene with the size and pivot it was drawn for; a flat box stands in while it is missing.
constexpr kit::ArtFolder kArt{"Drive Scene"};
SpritePtr Art(const std::string& name, Vec2 size, Vec2 pivot, uint32_t placeholderRgba) {
    return kArt.Sized(name, size, pivot, placeholderRgba);
}

// A course piece's drawing with its pivot line moved onto the road surface, which lies below the
// road level the driver places pieces at.
SpritePtr CourseArt(const std::string& name, Vec2 size, Vec2 pivot, uint32_t placeholderRgba) {
    SpritePtr s = Art(name, size, pivot, placeholderRgba);
    const Vec2 ws = s->worldSize();
    const Vec2 shifted{pivot.x, pivot.y + DriveScene::kRoadSurfaceDrop / (ws.y > 0 ? ws.y : 1)};
    return Sprite::CreateSized(s->texture(), ws, s->rect(), shifted);
}

// --- Course pieces --------------------------------------------------------------------------------

constexpr Vec2 kTopCentre{0.5f, 1}, kBottomCentre{0.5f, 0}, kCentre{0.5f, 0.5f};
constexpr Vec2 kTileSize{1.6f, 3.6f};
// Colliders reach a little above the road surface, so the hopper resting on it touches them.
constexpr float kSurfaceReach = 0.1f;
constexpr float kSurfaceDepth = 0.5f;
// Obstacle colliders are narrower and lower than their drawings: a near miss is a miss.
constexpr float kObstacleWidthShare = 0.7f;
constexpr float kObstacleHeightShare = 0.9f;

GameObject& Template(World& w, GameObject& templates, const char* name, const char* tag) {
    GameObject& go = w.CreateObject(name, &templates);
    go.SetTag(tag);
    go.SetLayer(DriveScene::kCourseLayer);
    return go;
}

// A road or water tile (its collider is the top band of the road) or a pothole (a narrower band).
GameObject& SurfacePiece(World& w, GameObject& templates, const char* name, const char* tag, Vec2 size,
                         uint32_t placeholder, float colliderShare, int order) {
    GameObject& go = Template(w, templates, name, tag);
    SpriteRenderer& sr = Draw(go, CourseArt(name, size, kTopCentre, placeholder), SortingLayer::Midground, order);
    const Vec2 ws = sr.sprite->worldSize();
    const float top = -DriveScene::kRoadSurfaceDrop + kSurfaceReach;
    const float h = kSurfaceReach + kSurfaceDepth;
    go.AddComponent<BoxCollider2D>(Vec2{ws.x * colliderShare, h}, Vec2{0, top - h / 2});
    if (colliderShare < 1) go.AddComponent<ObstacleScript>();
    return go;
}

// An obstacle standing on the road.
GameObject& Obstacle(World& w, GameObject& templates, const char* name, Vec2 size, uint32_t placeholder) {
    GameObject& go = Template(w, templates, name, Tags::kWall);
    SpriteRenderer& sr = Draw(go, CourseArt(name, size, kBottomCentre, placeholder), SortingLayer::Midground, 2);
    const Vec2 ws = sr.sprite->worldSize();
    const Vec2 box{ws.x * kObstacleWidthShare, ws.y * kObstacleHeightShare};
    go.AddComponent<BoxCollider2D>(box, Vec2{0, -DriveScene::kRoadSurfaceDrop + box.y / 2});
    go.AddComponent<ObstacleScript>();
    return go;
}

// --- The hopper -----------------------------------------------------------------------------------

GameObject& Part(World& w, GameObject& parent, const char* name, const char* skinPart, Vec2 size, Vec2 pivot,
                 Vec2 local, int order, uint32_t placeholder) {
    GameObject& go = w.CreateObject(name, &parent);
    go.transform().SetLocalPosition({local.x, local.y, 0});
    const std::string path = std::string("Skins/") + Constants::DefaultSkinKey + "/" + skinPart;
    Draw(go, Art(path, size, pivot, placeholder), SortingLayer::Default, order);
    return go;
}

HopperController& BuildHopper(World& w, GameObject& splashTemplate) {
    GameObject& hopperGO = w.CreateObject("Hopper");
    hopperGO.SetLayer(DriveScene::kHopperLayer);
    auto& hopper = hopperGO.AddComponent<HopperController>();
    hopperGO.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    // The body's box: the hull from its bottom edge, two thirds of the drawing's width (as obstacles'
    // boxes are narrower than theirs), so a wheel that grazes a wall is a near miss.
    hopperGO.AddComponent<BoxCollider2D>(Vec2{1.0f, 0.7f}, Vec2{0, -0.05f}).SetIsTrigger(true);

    GameObject& vehicle = w.CreateObject("Vehicle", &hopperGO);
    auto& vehicleAnim = vehicle.AddComponent<Animator>();
    auto idle = Clip(0.4f, true);
    idle->Offset(0, {0, 0}).Offset(0.2f, {0, 0.03f}).Offset(0.4f, {0, 0}).Scale(0, {1, 1}).Rotation(0, 0);
    auto jumpUp = Clip(0.3f, false);
    jumpUp->Offset(0, {0, 0}).Scale(0, {1, 1}).Scale(0.12f, {0.94f, 1.08f}).Scale(0.3f, {1, 1});
    auto dive = Clip(0.6f, true);
    dive->Scale(0, {1, 1}).Offset(0, {0, -0.04f}).Offset(0.3f, {0, -0.09f}).Offset(0.6f, {0, -0.04f});
    vehicleAnim.AddState("HopperIdle", idle);
    vehicleAnim.AddState("HopperJumpUp", jumpUp, "HopperIdle");
    vehicleAnim.AddState("HopperDive", dive);
    // Drawing only: a squash on landing, a bump back from a wall, a slow sink in a pool (the hopper
    // slides it on over the water first), the wheels dropped into a pothole.
    auto land = Clip(0.22f, false);
    land->Scale(0, {1.14f, 0.84f})
        .Scale(0.1f, {0.96f, 1.05f})
        .Scale(0.22f, {1, 1})
        .Offset(0, {0, -0.06f})
        .Offset(0.22f, {0, 0})
        .Rotation(0, 0);
    vehicleAnim.AddState("HopperLand", land, "HopperIdle");
    auto bump = Clip(0.6f, false);
    bump->Offset(0, {0, 0})
        .Offset(0.08f, {-0.35f, 0.12f})
        .Offset(0.25f, {-0.28f, 0})
        .Offset(0.6f, {-0.3f, 0})
        .Rotation(0, 0)
        .Rotation(0.08f, 14)
        .Rotation(0.25f, -5)
        .Rotation(0.6f, 0)
        .Scale(0, {0.9f, 1.08f})
        .Scale(0.12f, {1, 1});
    vehicleAnim.AddState("HopperCrashWall", bump);
    auto sink = Clip(1.4f, false);
    sink->Offset(0, {0, 0})
        .Offset(0.15f, {0, 0.1f})
        .Offset(1.4f, {0, -1.1f})
        .Rotation(0, 0)
        .Rotation(1.4f, -18)
        .Scale(0, {1, 1});
    vehicleAnim.AddState("HopperSink", sink);
    auto hole = Clip(0.45f, false);
    hole->Offset(0, {0, 0})
        .Offset(0.12f, {0.04f, 0.06f})
        .Offset(0.45f, {0.08f, -0.2f})
        .Rotation(0, 0)
        .Rotation(0.45f, -12)
        .Scale(0, {1, 1});
    vehicleAnim.AddState("HopperSinkHole", hole);
    vehicleAnim.defaultState = "HopperIdle";
    hopper.hopperAnimator = &vehicleAnim;

    hopper.bagGO = &Part(w, vehicle, "Bag", "bag", {0.45f, 0.35f}, kBottomCentre, {-0.52f, 0.3f}, 1, 0x9B5DE5FF);
    hopper.peopleGO = &Part(w, vehicle, "People", "people", {0.7f, 0.5f}, kBottomCentre, {0.1f, 0.3f}, 2, 0xF6D7A7FF);
    hopper.bodyGO = &Part(w, vehicle, "Body", "body", {1.5f, 0.8f}, kCentre, {0, 0}, 3, 0xFF9F1CFF);
    hopper.lifeBeltGO = &Part(w, vehicle, "LifeBelt", "life belt", {0.36f, 0.36f}, kCentre, {-0.25f, 0.05f}, 4,
                              0xFF6B6BFF);
    hopper.leftWheelGO = &Part(w, vehicle, "LeftWheel", "wheel", {0.42f, 0.42f}, kCentre, {-0.45f, -0.24f}, 5,
                               0x2B2D42FF);
    hopper.rightWheelGO = &Part(w, vehicle, "RightWheel", "wheel", {0.42f, 0.42f}, kCentre, {0.47f, -0.24f}, 5,
                                0x2B2D42FF);
    // The wheels turn as the road goes by.
    auto spin = Clip(0.5f, true);
    spin->Rotation(0, 0).Rotation(0.5f, -360);
    for (GameObject* wheel : {hopper.leftWheelGO.Get(), hopper.rightWheelGO.Get()}) {
        auto& a = wheel->AddComponent<Animator>();
        a.AddState("WheelSpin", spin);
        a.defaultState = "WheelSpin";
    }

    GameObject& aura = w.CreateObject("PerkEffect", &hopperGO);
    SpritePtr magnet = Art("magnetAura", {2.2f, 2.2f}, kCentre, 0x9B5DE560);
    SpritePtr defence = Art("defenceAura", {2.2f, 2.2f}, kCentre, 0x7FE0D860);
    Draw(aura, magnet, SortingLayer::Default, 6).color.a = 0;
    AddAuraStates(aura.AddComponent<Animator>(), magnet, defence);
    hopper.perkEffectGO = &aura;

    GameObject& smoke = w.CreateObject("Smoke", &hopperGO);
    smoke.transform().SetLocalPosition({-0.1f, 0.2f, 0});
    pickups::AddSmokePuffs(smoke);
    hopper.smokeGO = &smoke;

    const SpritePtr drop = Sprites::Load("Drive Scene/waterDrop");
    hopper.waterBreezeGO = &kit::AddSpray(w, hopperGO, "WaterBreeze",
                                          {.at = {-0.7f, -0.35f},
                                           .lifetime = {0.3f, 0.6f},
                                           .speed = {2.0f, 3.5f},
                                           .size = {0.12f, 0.22f},
                                           .gravity = -9,
                                           .rate = 45,
                                           .direction = 125,
                                           .spread = 50,
                                           .sprite = drop,
                                           .order = 8})
                                .gameObject();
    // The splash of a fall into water and the dust of a landing: bursts the hopper sets off.
    hopper.splashPS = &kit::AddSpray(w, hopperGO, "Splash",
                                     {.at = {0, -0.3f},
                                      .looping = false,
                                      .lifetime = {0.35f, 0.8f},
                                      .speed = {3.0f, 6.0f},
                                      .size = {0.14f, 0.28f},
                                      .gravity = -12,
                                      .rate = 0,
                                      .spread = 70,
                                      .sprite = drop,
                                      .order = 8});
    hopper.dustPS = &kit::AddSpray(w, hopperGO, "Dust",
                                   {.at = {0, -0.45f},
                                    .looping = false,
                                    .lifetime = {0.35f, 0.8f},
                                    .speed = {0.6f, 1.4f},
                                    .size = {0.2f, 0.4f},
                                    .gravity = 0.5f,
                                    .rate = 0,
                                    .spread = 150,
                                    .colour = {0.75f, 0.78f, 0.85f, 0.8f},
                                    .sprite = Sprites::Load("Drive Scene/smoke_0"),
                                    .order = 8});

    GameObject& shadow = w.CreateObject("HopperShadow");
    Draw(shadow, Art("hopperShadow", {1.4f, 0.25f}, kCentre, 0x2B2D42FF), SortingLayer::Default, 0).color.a = 0.4f;
    auto& shadowAnim = shadow.AddComponent<Animator>();
    auto shadowIdle = Clip(0.4f, true);
    shadowIdle->Offset(0, {0, 0}).Offset(0.2f, {0, -0.01f}).Offset(0.4f, {0, 0});
    shadowAnim.AddState("HopperShadowIdle", shadowIdle);
    shadowAnim.defaultState = "HopperShadowIdle";
    hopper.hopperShadow = &shadow;

    hopper.coinSplashGO = &splashTemplate;
    return hopper;
}

// --- Sky and skyline ------------------------------------------------------------------------------

void BuildSky(World& w, DriveGameController& driver) {
    GameObject& sky = w.CreateObject("Sky");
    Draw(sky, Art("sky", {1, 1}, kTopCentre, 0x5EC8F2FF), SortingLayer::Background, 0);
    sky.AddComponent<BackgroundController>();

    // The skyline moves with the course as a strip five drawings wide (its mover's edges and random
    // placement count that width). Three more drawings on each side keep the horizon filled over
    // the whole of its pass, which starts with the strip's centre one strip-width beyond either edge.
    GameObject& town = w.CreateObject("Downtown");
    SpriteRenderer& townSR = Draw(town, Art("downtown", {12, 2.6f}, kBottomCentre, 0xA8E4FAFF),
                                  SortingLayer::Background, 1);
    const float segment = townSR.sprite->worldSize().x;
    for (int i : {-5, -4, -3, -2, -1, 1, 2, 3, 4, 5}) {
        GameObject& part = w.CreateObject("Downtown" + std::to_string(i), &town);
        part.transform().SetLocalPosition({segment * float(i), 0, 0});
        Draw(part, townSR.sprite, SortingLayer::Background, 1);
    }
    town.AddComponent<RandomMovementScript>(RandomMovementSettings{.speedEqualToHopper = true,
                                                                   .isAllowTwoDirectionsMovement = false,
                                                                   .isSpriteFlippable = false,
                                                                   .isRightSpriteDirection = false,
                                                                   .isFixedY = true,
                                                                   .alignWithHorizon = true,
                                                                   // it stops with the road when the hopper crashes
                                                                   .isStopMovingOnGameOver = true,
                                                                   .isDowntownBackground = true});
    driver.downtownGO = &town;

    std::vector<SpritePtr> clouds;
    for (int i = 1; i <= 3; ++i) clouds.push_back(Art("cloud_" + std::to_string(i), {2.4f, 1.2f}, kCentre, 0xFFFFFFFF));
    // Three clouds at different places and paces; one starts from the right.
    const float startX[] = {2, 40, 6};
    for (int i = 0; i < 3; ++i) {
        GameObject& cloud = w.CreateObject("Cloud" + std::to_string(i + 1));
        cloud.transform().SetPosition({startX[i], 8, 0});
        Draw(cloud, clouds[size_t(i)], SortingLayer::Background, 2);
        cloud.AddComponent<RandomMovementScript>(RandomMovementSettings{.minSpeed = 0.4f,
                                                                        .maxSpeed = 0.9f,
                                                                        .isSpriteFlippable = false,
                                                                        .delayAppearence = 1.5f * float(i + 1),
                                                                        .randomSprites = clouds});
    }

    GameObject& bird = w.CreateObject("Bird");
    bird.transform().SetPosition({0, 8.5f, 0});
    SpritePtr up = Art("bird_0", {0.6f, 0.4f}, kCentre, 0x2B2D42FF);
    SpritePtr down = Art("bird_1", {0.6f, 0.4f}, kCentre, 0x2B2D42FF);
    Draw(bird, up, SortingLayer::Background, 3);
    auto& flap = bird.AddComponent<Animator>();
    auto flapClip = Clip(0.3f, true);
    flapClip->Frames({up, down});
    flap.AddState("BirdFly", flapClip);
    flap.defaultState = "BirdFly";
    bird.AddComponent<RandomMovementScript>(
        RandomMovementSettings{.minSpeed = 1.5f, .maxSpeed = 2.3f, .delayAppearence = 4});
}

}  // namespace

void DriveScene::Build(World& w) {
    // Pieces of the course never meet each other, and neither do pickups; only the hopper and the
    // driver's trigger area watch them.
    Physics2D::IgnoreLayerCollision(kCourseLayer, kCourseLayer);
    Physics2D::IgnoreLayerCollision(kPickupLayer, kPickupLayer);
    Physics2D::IgnoreLayerCollision(kPickupLayer, kCourseLayer);
    Physics2D::IgnoreLayerCollision(kHopperLayer, kDriverLayer);
    kit::OpenModeScene(w, {.orthographicSize = kOrthographicSize,
                           .background = look::kGrass,
                           .musicKey = Constants::DriveMusicKey,
                           .musicObject = "DriveMusic"});

    GameObject& driverGO = w.CreateObject("DriveGameController");
    driverGO.SetLayer(kDriverLayer);
    auto& driver = driverGO.AddComponent<DriveGameController>();

    GameObject& templates = w.CreateObject("Templates");
    templates.SetActive(false);
    driver.groundGO = &SurfacePiece(w, templates, "ground", Tags::kGround, kTileSize, 0x5A6270FF, 1, 0);
    driver.waterGO = &SurfacePiece(w, templates, "water", Tags::kWater, kTileSize, 0x1E88C7FF, 1, 0);
    const Vec2 holes[] = {{1.0f, 0.6f}, {1.2f, 0.6f}, {1.4f, 0.7f}, {1.1f, 0.55f}};
    Handle<GameObject>* holeRefs[] = {&driver.potHole1GO, &driver.potHole2GO, &driver.potHole3GO, &driver.potHole4GO};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "potHole" + std::to_string(i + 1);
        *holeRefs[i] = &SurfacePiece(w, templates, name.c_str(), Tags::kWater, holes[i], 0x1E88C7FF,
                                     kObstacleWidthShare, 1);
    }
    driver.wallGO = &Obstacle(w, templates, "wall", {0.6f, 1.1f}, 0xFF6B6BFF);
    driver.wallBigGO = &Obstacle(w, templates, "wallBig", {0.8f, 2.7f}, 0xFF6B6BFF);
    driver.wallBig2GO = &Obstacle(w, templates, "wallBig2", {1.0f, 2.4f}, 0xF15BB5FF);
    driver.stoneGO = &Obstacle(w, templates, "stone", {0.8f, 0.5f}, 0x5A6270FF);
    driver.stone2GO = &Obstacle(w, templates, "stone2", {1.0f, 0.7f}, 0x5A6270FF);
    driver.recycleBinGO = &Obstacle(w, templates, "recycleBin", {0.7f, 1.0f}, 0x3E9E4AFF);
    driver.treeGO = &Obstacle(w, templates, "tree", {1.0f, 1.3f}, 0x3E9E4AFF);
    driver.concrete1GO = &Obstacle(w, templates, "concrete1", {1.0f, 0.9f}, 0xF6D7A7FF);
    driver.concrete2GO = &Obstacle(w, templates, "concrete2", {1.0f, 1.0f}, 0xF6D7A7FF);
    driver.concrete3GO = &Obstacle(w, templates, "concrete3", {1.1f, 0.8f}, 0xF6D7A7FF);

    GameObject& splash = pickups::BuildCoinSplash(w, templates);
    driver.coinGO = &pickups::BuildCoin(w, templates, splash, kPickupLayer);
    driver.perkGO = &pickups::BuildPerk(w, templates, kPickupLayer);

    // The driver's trigger area: everything left of one tile's width beyond the view's left edge,
    // so a piece is removed once it is wholly out of sight.
    const float tileWidth = driver.groundGO->GetComponent<SpriteRenderer>()->sprite->worldSize().x;
    driverGO.transform().SetPosition({-tileWidth - 10, kOrthographicSize, 0});
    driverGO.AddComponent<BoxCollider2D>(Vec2{20, 40}).SetIsTrigger(true);

    GameObject& newscore = w.CreateObject("NewScore");
    Draw(newscore, Art("newBest", {2.0f, 1.2f}, kCentre, 0xFFD23FFF), SortingLayer::Midground, 3);
    newscore.transform().SetPosition({-20, 5, 0});
    GameObject& newscoreText = w.CreateObject("Text", &newscore);
    // "Best" in white on the ribbon's band, which lies a tenth of a unit below the drawing's centre.
    newscoreText.transform().SetLocalPosition({0, -0.1f, 0});
    auto& bestWord = newscoreText.AddComponent<WorldLabel>();
    bestWord.textKey = TextKeys::kCourseBestMarker;
    bestWord.lineHeight = 0.26f;
    bestWord.color = look::kCloud;
    newscore.SetActive(false);
    driver.newscoreGO = &newscore;

    GameObject& plusOne = w.CreateObject("PlusOne");
    plusOne.transform().SetPosition({1.0f, 5.6f, 0});
    // It swells a little and settles at its own size, then hides again.
    Animator& plusAnim = pickups::AddPlusOne(plusOne, 1.1f, 1, "PlusOneHidden");
    auto plusHidden = Clip(0.1f, true);
    plusHidden->Alpha(0, 0).Offset(0, {0, 0});
    plusAnim.AddState("PlusOneHidden", plusHidden);
    plusAnim.defaultState = "PlusOneHidden";
    driver.plusOneGO = &plusOne;

    BuildSky(w, driver);
    driver.hopperGO = &BuildHopper(w, splash).gameObject();
    // The in-game canvas over the road, and the scene's fades (the home button and the shop use them).
    LevelChanger& changer = LevelChanger::AddToScene(w);
    // The hopper on the road, with the smoke of a crash, reaches half the view's height.
    driver.retryCanvasController = &BuildRetryCanvas(w, changer,
                                                     {.vehiclesTop = 0.5f, .vehicle = driver.hopperGO.Get()});
}

}  // namespace rovanta
