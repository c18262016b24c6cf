#include "game/scenes/RetryCanvasBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/BackKey.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Constants.h"
#include "game/ingame/RetryCanvasController.h"
#include "game/menus/BackButtonController.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ShopCanvasBuilder.h"
#include "game/shop/ShopCanvasController.h"
#include "game/widgets/CoinButtonController.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/MessageCanvasController.h"
#include "game/widgets/ScreenLook.h"

namespace rovanta {

namespace {

using namespace rv;

// Drawn above the game's world, below the shop (100), the leaderboard screen and the fade overlay.
constexpr int kCanvasOrder = 10;
// Sizes of the round buttons, canvas units.
constexpr float kSmallButton = 130;
constexpr float kPauseButton = 170;
constexpr float kContinueButton = 210;

using Ctl = Handle<RetryCanvasController>;

// The tutorial card and where the game-over panel's parts stand on a landscape screen.
constexpr Vec2 kTutorialCardSize{1180, 860};
constexpr Vec2 kDashboardPos{0, 50};
constexpr Vec2 kReplayPos{0, -360};
constexpr Vec2 kNewBestPos{0, 355};
// Half the game-over card's height.
constexpr float kCardHalfHeight = 280;
// Room kept between a card and the screen's edges.
constexpr float kScreenMargin = 40;
// The home button's corner, which the card keeps clear of; the ribbon, narrower, passes beside it
// and stays inside the screen.
constexpr float kCornerButtonRow = 200;
// On a portrait screen the replay button stands this far above the bottom edge, in the ground or
// the water under the vehicle, where a thumb finds it; the copied notice runs below it.
constexpr float kPortraitReplayY = 260;

// Fits the tutorial card inside the screen with a margin (a portrait screen is narrower than it).
// On a portrait screen the cards keep the vehicle in sight: the tutorial card and the game-over card
// hang in the sky under the corner buttons, above the vehicle and the road or waves it rides,
// smaller where that room is short, and the replay button stands low on the screen. On a landscape
// screen the cards stand in the middle, but a game-over panel that would cover the vehicle where it
// crashed (a ferry mid-screen) steps aside into the wider room beside it.
class RetryCanvasLayout : public ComponentT<RetryCanvasLayout, kit::CanvasLayout> {
public:
    Handle<GameObject> tutorialCardGO, retryPanelGO, dashboardGO, replayGO, newBestGO, vehicleGO;
    /// How high the scene's vehicle reaches, as a share of the view's height from its bottom.
    float vehiclesTop = 0.5f;

    void Update() override {
        // Each game over looks where the vehicle lies as the panel appears (and again whenever the
        // screen changes shape while it is up).
        const CanvasGroup* g = retryPanelGO ? retryPanelGO->GetComponent<CanvasGroup>() : nullptr;
        const bool shown = g && g->alpha >= 1;
        if (shown != panelShown_) {
            panelShown_ = shown;
            if (const Canvas* c = shown ? gameObject().GetComponent<Canvas>() : nullptr) Layout(c->Size());
        }
        CanvasLayout::Update();
    }

private:
    // The game-over panel's parts in a column: the card with its ribbon above and the replay button
    // below, canvas units from the middle of the screen.
    static constexpr Rect kColumn{-450, -435, 900, 875};

    // The vehicle's drawing in canvas units from the canvas's middle; empty when there is none.
    Rect VehicleRect() const {
        const GameObject* vehicle = vehicleGO.Get();
        const Camera* cam = Camera::Main();
        const Canvas* canvas = gameObject().GetComponent<Canvas>();
        if (!vehicle || !cam || !canvas || canvas->ScaleFactor() <= 0) return {};
        std::vector<SpriteRenderer*> parts;
        vehicle->GetComponentsInChildren(parts);
        float l = 1e9f, b = 1e9f, r = -1e9f, t = -1e9f;
        for (const SpriteRenderer* sr : parts) {
            if (!sr->sprite || sr->color.a <= 0.01f) continue;
            const Rect w = sr->GetBounds();
            const Vec2 lo = cam->WorldToScreenPoint({w.x, w.y, 0}),
                       hi = cam->WorldToScreenPoint({w.x + w.w, w.y + w.h, 0});
            l = std::min(l, lo.x), b = std::min(b, lo.y), r = std::max(r, hi.x), t = std::max(t, hi.y);
        }
        if (l > r) return {};
        const float f = canvas->ScaleFactor();
        const Vec2 mid{float(Screen::Width()) * 0.5f, float(Screen::Height()) * 0.5f};
        return {(l - mid.x) / f, (b - mid.y) / f, (r - l) / f, (t - b) / f};
    }

    // Where the middle of the game-over column goes, canvas units from the screen's middle: 0 unless
    // the column would cover the vehicle, else the middle of the wider room beside it.
    float Aside(Vec2 size) const {
        const Rect v = panelShown_ ? VehicleRect() : Rect{};
        if (v.w <= 0) return 0;
        const bool covers = v.x < kColumn.x + kColumn.w + kScreenMargin && v.x + v.w > kColumn.x - kScreenMargin &&
                            v.y < kColumn.y + kColumn.h && v.y + v.h > kColumn.y;
        if (!covers) return 0;
        const float left = v.x + size.x * 0.5f, right = size.x * 0.5f - (v.x + v.w);
        return left > right ? -size.x * 0.5f + left * 0.5f : size.x * 0.5f - right * 0.5f;
    }

    void Layout(Vec2 size) override {
        float fit = std::min({1.0f, (size.x - 2 * kScreenMargin) / kTutorialCardSize.x,
                              (size.y - 2 * kScreenMargin) / kTutorialCardSize.y});
        Vec2 tutorial{0, 0};
        float scale = 1;
        Vec2 dashboard = kDashboardPos, replay = kReplayPos;
        if (size.x < size.y * 1.2f) {
            const float vehicle = size.y * (vehiclesTop - 0.5f);
            const float cardTop = size.y * 0.5f - kCornerButtonRow;
            // A margin above the vehicle too: the ferry bobs on the waves under the card.
            fit = std::clamp((cardTop - vehicle - kScreenMargin) / kTutorialCardSize.y, std::min(0.5f, fit), fit);
            tutorial = {0, cardTop - kTutorialCardSize.y * fit * 0.5f};
            scale = std::clamp((cardTop - vehicle) / (2 * kCardHalfHeight), 0.5f, 1.0f);
            // Positions in the panel's own units, which its scale shrinks.
            dashboard = {0, cardTop / scale - kCardHalfHeight};
            replay = {0, (kPortraitReplayY - size.y * 0.5f) / scale};
        } else if (const float aside = Aside(size); aside != 0) {
            // As wide as the room beside the vehicle allows, in its middle.
            const float room = (size.x * 0.5f - std::fabs(aside)) * 2;
            scale = std::clamp((room - 2 * kScreenMargin) / kColumn.w, 0.5f, 1.0f);
            dashboard.x = replay.x = aside / scale;
        }
        if (GameObject* card = tutorialCardGO.Get()) card->transform().SetLocalScale({fit, fit, 1});
        // The panel is scaled as a whole: its buttons' press effects and the ribbon's entrance
        // scale the parts themselves. Its rectangle grows as its scale shrinks, so the home button
        // stays in the screen's corner.
        if (GameObject* panel = retryPanelGO.Get()) {
            panel->transform().SetLocalScale({scale, scale, 1});
            const Vec2 grow = size * (1 / scale - 1) * 0.5f;
            if (RectTransform* r = panel->GetComponent<RectTransform>()) r->Stretch(-grow.x, -grow.y, -grow.x, -grow.y);
        }
        const Vec2 newBest = kNewBestPos + (dashboard - kDashboardPos);
        for (auto [go, pos] : {std::pair{&tutorialCardGO, tutorial}, std::pair{&dashboardGO, dashboard},
                               std::pair{&replayGO, replay}, std::pair{&newBestGO, newBest}})
            if (RectTransform* r = RectOf(*go)) r->SetAnchoredPosition(pos);
    }

    bool panelShown_ = false;
};

// The score's soft shadow shows whatever the score label shows, whoever counted it up.
class LabelEcho : public ComponentT<LabelEcho> {
public:
    Handle<Label> source;
    void LateUpdate() override {
        if (const Label* from = source.Get())
            if (auto* to = gameObject().GetComponent<Label>()) to->SetText(from->text());
    }
    void RemapReferences(const CloneMap& map) override { source = map.Remap(source); }
};

constexpr kit::ArtFolder Art{"In Game"};

Image& Icon(GameObject& parent, const char* sprite, float size) {
    Image& icon = UiFactory::Picture(parent, "Icon", Art(sprite), {0.5f, 0.5f}, {0, 0}, {size, size});
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    return icon;
}

Label& Caption(GameObject& parent, const char* name, int size, Vec2 anchor, Vec2 pos, Vec2 box, Color c) {
    Label& l = UiFactory::Text(parent, name, "", size, anchor, pos, box, c);
    l.bold = true;
    l.wrap = false;
    l.bestFit = true;
    l.minFontSize = size / 3;
    return l;
}

// A button whose press grows it to 1.1 (the game-over panel's buttons).
void PointerPress(Button& b, RetryCanvasController& ctl) {
    auto& pe = b.gameObject().AddComponent<PointerEvents>();
    kit::Bind(pe.onDown, ctl, &RetryCanvasController::OnPointerDown, b.gameObject());
    kit::Bind(pe.onUp, ctl, &RetryCanvasController::OnPointerUp, b.gameObject());
}

// A button whose press grows it to 1.2, at once while paused (the HUD's and the pause panel's).
void TapPress(Button& b, RetryCanvasController& ctl) {
    auto& pe = b.gameObject().AddComponent<PointerEvents>();
    kit::Bind(pe.onDown, ctl, &RetryCanvasController::OnButtonTapDown, b.gameObject());
    kit::Bind(pe.onUp, ctl, &RetryCanvasController::OnButtonTapUp, b.gameObject());
}

Button& RoundButton(GameObject& parent, const char* name, const char* icon, Vec2 anchor, Vec2 pos, float size) {
    Button& b = UiFactory::ButtonWithImage(parent, name, Sprites::Load(look::kRoundButtonSprite), anchor, pos,
                                           {size, size});
    Icon(b.gameObject(), icon, size * 0.55f);
    return b;
}

Image& Dim(GameObject& panel) {
    Image& dim = UiFactory::Picture(panel, "Backdrop", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100}, look::kDim);
    dim.gameObject().GetComponent<RectTransform>()->Stretch(-400, -400, -400, -400);
    return dim;
}

GameObject& HiddenPanel(GameObject& parent, const char* name) {
    GameObject& p = UiFactory::Panel(parent, name);
    p.GetComponent<CanvasGroup>()->Set(0, false, false);
    return p;
}

// --- The tutorial's demonstrations ------------------------------------------------------------------
// Each is a small stage of pictures inside the tutorial card; each picture loops its own clip while
// the stage is active. Units are canvas units of the stage (900 x 380, centre at the origin).

struct Stage {
    GameObject& root;
    Image& Add(const char* name, const char* sprite, Vec2 pos, Vec2 size) {
        Image& img = UiFactory::Picture(root, name, Art(sprite), {0.5f, 0.5f}, pos, size);
        img.preserveAspect = true;
        img.raycastTarget = false;
        return img;
    }
    // The ferry demonstrations' ground: the waves across the stage and the ferry on them (returned).
    Image& FerryOnWaves() {
        Add("Waves", "tutorialWaves", {0, -140}, {880, 100}).preserveAspect = false;
        return Add("Ferry", "tutorialFerry", {0, -95}, {220, 120});
    }
    // Loops `clip` on the picture.
    static void Loop(Image& img, std::shared_ptr<AnimationClip> clip, const char* state) {
        auto& a = img.gameObject().AddComponent<Animator>();
        a.AddState(state, std::move(clip));
        a.defaultState = state;
    }
};

// A stage's pictures for one kind of device: the finger on a phone, the keys or the mouse on the
// desktop. Chosen each time the stage is shown, so the demonstration matches the player's controls.
class DevicePictures : public ComponentT<DevicePictures> {
public:
    Handle<GameObject> phonePicture, desktopPicture;
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    void RemapReferences(const CloneMap& map) override {
        phonePicture = map.Remap(phonePicture);
        desktopPicture = map.Remap(desktopPicture);
    }

private:
    void Apply() {
        const bool phone = Input::IsMobilePlatform();
        if (GameObject* p = phonePicture.Get(); p && p->activeSelf() != phone) p->SetActive(phone);
        if (GameObject* d = desktopPicture.Get(); d && d->activeSelf() == phone) d->SetActive(!phone);
    }
};

GameObject& NewStage(GameObject& area, const char* name) {
    GameObject& s = UiFactory::Rect(area, name, {0.5f, 0.5f}, {0, 0}, {900, 380});
    s.SetActive(false);
    return s;
}

// The road the hopper drives along: a strip of road with a wall on it.
void Road(Stage& s) {
    Image& road = s.Add("Road", "tutorialRoad", {0, -130}, {880, 90});
    road.preserveAspect = false;
}

// An obstacle comes along the road and the hopper hops over it.
GameObject& BuildObstacle(GameObject& area) {
    GameObject& root = NewStage(area, "ObstacleAnimation");
    Stage s{root};
    Road(s);
    Image& wall = s.Add("Wall", "tutorialWall", {300, -45}, {110, 110});
    auto slide = std::make_shared<AnimationClip>(2.4f, true);
    slide->Offset(0, {0, 0}).Offset(2.4f, {-560, 0}).Alpha(0, 0).Alpha(0.2f, 1).Alpha(2.1f, 1).Alpha(2.4f, 0);
    Stage::Loop(wall, slide, "TutorialObstacle");
    Image& hopper = s.Add("Hopper", "tutorialHopper", {-220, -50}, {170, 110});
    auto hop = std::make_shared<AnimationClip>(2.4f, true);
    hop->Offset(0, {0, 0}).Offset(1.0f, {0, 0}).Offset(1.35f, {0, 150}).Offset(1.7f, {0, 0}).Offset(2.4f, {0, 0});
    hop->Rotation(0, 0).Rotation(1.0f, 0).Rotation(1.35f, 10).Rotation(1.7f, 0);
    Stage::Loop(hopper, hop, "TutorialHop");
    Image& plus = s.Add("PlusOne", "tutorialPlusOne", {-220, 130}, {110, 70});
    auto plusClip = std::make_shared<AnimationClip>(2.4f, true);
    plusClip->Alpha(0, 0)
        .Alpha(1.9f, 0)
        .Alpha(2.0f, 1)
        .Alpha(2.4f, 0)
        .Offset(0, {0, 0})
        .Offset(1.9f, {0, 0})
        .Offset(2.4f, {0, 50});
    Stage::Loop(plus, plusClip, "TutorialPlusOne");
    return root;
}

// A finger swipes up (or down) beside the hopper, which jumps (or dives).
GameObject& BuildSwipe(GameObject& area, bool up) {
    GameObject& root = NewStage(area, up ? "SwipeUpAnimation" : "SwipeDownAnimation");
    Stage s{root};
    if (up) {
        Road(s);
    } else {
        Image& water = s.Add("Water", "tutorialWater", {-120, -140}, {640, 110});
        water.preserveAspect = false;
    }
    Image& hopper = s.Add("Hopper", "tutorialHopper", {-120, -50}, {170, 110});
    auto move = std::make_shared<AnimationClip>(1.8f, true);
    if (up)
        move->Offset(0, {0, 0}).Offset(0.6f, {0, 0}).Offset(0.95f, {0, 170}).Offset(1.3f, {0, 0}).Offset(1.8f, {0, 0});
    else
        move->Offset(0, {0, 0}).Offset(0.6f, {0, 0}).Offset(0.9f, {0, -80}).Offset(1.4f, {0, -80}).Offset(1.7f, {0, 0});
    Stage::Loop(hopper, move, up ? "TutorialJump" : "TutorialDive");

    Image& arrow = s.Add("Arrow", "tutorialArrow", {260, 0}, {90, 200});
    arrow.gameObject().transform().SetLocalRotation(up ? 0 : 180);
    auto pulse = std::make_shared<AnimationClip>(1.8f, true);
    pulse->Alpha(0, 0).Alpha(0.3f, 0).Alpha(0.5f, 0.9f).Alpha(0.9f, 0).Alpha(1.8f, 0);
    Stage::Loop(arrow, pulse, "TutorialArrow");

    Image& finger = s.Add("Finger", "finger", {300, up ? -90.0f : 90.0f}, {140, 170});
    auto swipe = std::make_shared<AnimationClip>(1.8f, true);
    const float d = up ? 190.0f : -190.0f;
    swipe->Offset(0, {0, 0}).Offset(0.3f, {0, 0}).Offset(0.7f, {0, d}).Offset(1.8f, {0, d});
    swipe->Alpha(0, 0).Alpha(0.15f, 1).Alpha(0.8f, 1).Alpha(1.1f, 0).Alpha(1.8f, 0);
    Stage::Loop(finger, swipe, "TutorialSwipe");

    // On the desktop the arrow key is pressed instead, as the hopper sets off.
    Image& key = s.Add("Key", up ? "keyUp" : "keyDown", {375, 0}, {140, 150});
    auto press = std::make_shared<AnimationClip>(1.8f, true);
    press->Offset(0, {0, 0})
        .Offset(0.45f, {0, 0})
        .Offset(0.55f, {0, -12})
        .Offset(0.8f, {0, -12})
        .Offset(0.9f, {0, 0})
        .Offset(1.8f, {0, 0});
    press->Scale(0, {1, 1})
        .Scale(0.45f, {1, 1})
        .Scale(0.55f, {1.04f, 0.92f})
        .Scale(0.8f, {1.04f, 0.92f})
        .Scale(0.9f, {1, 1})
        .Scale(1.8f, {1, 1});
    Stage::Loop(key, press, "TutorialKeyPress");
    auto& device = root.AddComponent<DevicePictures>();
    device.phonePicture = &finger.gameObject();
    device.desktopPicture = &key.gameObject();
    return root;
}

// The three perks and a coin float and take turns to grow.
GameObject& BuildPerks(GameObject& area) {
    GameObject& root = NewStage(area, "PerksAnimation");
    Stage s{root};
    const char* sprites[] = {"tutorialMagnet", "tutorialShield", "tutorialX2", "coinIcon"};
    for (int i = 0; i < 4; ++i) {
        Image& perk = s.Add(sprites[i], sprites[i], {-300 + 200.0f * float(i), 0}, {150, 150});
        auto bob = std::make_shared<AnimationClip>(2.0f, true);
        const float at = 0.5f * float(i);
        bob->Scale(0, {1, 1})
            .Scale(at, {1, 1})
            .Scale(at + 0.2f, {1.25f, 1.25f})
            .Scale(at + 0.4f, {1, 1})
            .Scale(2.0f, {1, 1});
        bob->Offset(0, {0, 0}).Offset(at + 0.2f, {0, 25}).Offset(at + 0.5f, {0, 0}).Offset(2.0f, {0, 0});
        Stage::Loop(perk, bob, "TutorialPerk");
    }
    return root;
}

// Bubbles fall and miss the ferry on the waves.
GameObject& BuildBubbles(GameObject& area) {
    GameObject& root = NewStage(area, "BubblesAnimation");
    Stage s{root};
    Image& ferry = s.FerryOnWaves();
    auto sway = std::make_shared<AnimationClip>(3.0f, true);
    sway->Offset(0, {-60, 0})
        .Offset(1.5f, {60, 0})
        .Offset(3.0f, {-60, 0})
        .Rotation(0, -3)
        .Rotation(1.5f, 3)
        .Rotation(3.0f, -3);
    Stage::Loop(ferry, sway, "TutorialFerrySway");
    const float xs[] = {-320, 250, -150, 360};
    const float sizes[] = {90, 120, 70, 100};
    for (int i = 0; i < 4; ++i) {
        Image& b = s.Add("Bubble", "tutorialBubble", {xs[i], 200}, {sizes[i], sizes[i]});
        auto fall = std::make_shared<AnimationClip>(2.0f, true);
        const float start = 0.5f * float(i);
        // Each bubble falls from above the stage to the waves, bursts (grows and fades) and waits.
        fall->Offset(0, {0, 0}).Offset(start, {0, 0}).Offset(start + 1.1f, {0, -320}).Offset(2.0f, {0, -320});
        fall->Alpha(0, 0)
            .Alpha(start, 0)
            .Alpha(start + 0.1f, 1)
            .Alpha(start + 1.1f, 1)
            .Alpha(start + 1.3f, 0)
            .Alpha(2.0f, 0);
        fall->Scale(0, {1, 1}).Scale(start + 1.1f, {1, 1}).Scale(start + 1.3f, {1.5f, 0.6f}).Scale(2.0f, {1, 1});
        Stage::Loop(b, fall, "TutorialBubbleFall");
    }
    return root;
}

// A finger drags left and right and the ferry follows it.
GameObject& BuildFerrySwipe(GameObject& area) {
    GameObject& root = NewStage(area, "FerryFingerSwipeAnimation");
    Stage s{root};
    Image& ferry = s.FerryOnWaves();
    auto follow = std::make_shared<AnimationClip>(2.4f, true);
    follow->Offset(0, {0, 0}).Offset(0.6f, {-250, 0}).Offset(1.8f, {250, 0}).Offset(2.4f, {0, 0});
    Stage::Loop(ferry, follow, "TutorialFerryFollow");
    Image& finger = s.Add("Finger", "finger", {0, 80}, {140, 170});
    auto drag = std::make_shared<AnimationClip>(2.4f, true);
    drag->Offset(0, {0, 0}).Offset(0.5f, {-250, 0}).Offset(1.7f, {250, 0}).Offset(2.4f, {0, 0});
    Stage::Loop(finger, drag, "TutorialDrag");
    Image& arrows = s.Add("Arrows", "tutorialArrowsSide", {0, 80}, {640, 90});
    auto glow = std::make_shared<AnimationClip>(1.2f, true);
    glow->Alpha(0, 0.25f).Alpha(0.6f, 0.7f).Alpha(1.2f, 0.25f);
    Stage::Loop(arrows, glow, "TutorialArrowsGlow");
    arrows.gameObject().SetSiblingIndex(finger.gameObject().SiblingIndex());
    // On the desktop the mouse, its button held, drags the ferry along.
    Image& mouse = s.Add("Mouse", "mouse", {0, 80}, {120, 146});
    Stage::Loop(mouse, drag, "TutorialDrag");
    auto& device = root.AddComponent<DevicePictures>();
    device.phonePicture = &finger.gameObject();
    device.desktopPicture = &mouse.gameObject();
    return root;
}

// Coins drop into the shop bag, which bounces.
GameObject& BuildShop(GameObject& area) {
    GameObject& root = NewStage(area, "TutorialShopAnimation");
    Stage s{root};
    for (int i = 0; i < 3; ++i) {
        Image& coin = s.Add("Coin", "coinIcon", {-60 + 60.0f * float(i), 170}, {80, 80});
        auto drop = std::make_shared<AnimationClip>(1.8f, true);
        const float start = 0.35f * float(i);
        drop->Offset(0, {0, 0})
            .Offset(start, {0, 0})
            .Offset(start + 0.6f, {60 - 60.0f * float(i), -200})
            .Offset(1.8f, {60 - 60.0f * float(i), -200});
        drop->Alpha(0, 0)
            .Alpha(start, 0)
            .Alpha(start + 0.1f, 1)
            .Alpha(start + 0.55f, 1)
            .Alpha(start + 0.65f, 0)
            .Alpha(1.8f, 0);
        Stage::Loop(coin, drop, "TutorialCoinDrop");
    }
    Image& bag = s.Add("Bag", "shopBag", {0, -60}, {230, 230});
    auto bounce = std::make_shared<AnimationClip>(1.8f, true);
    bounce->Scale(0, {1, 1})
        .Scale(0.6f, {1, 1})
        .Scale(0.7f, {1.1f, 0.92f})
        .Scale(0.85f, {1, 1})
        .Scale(0.95f, {1.1f, 0.92f})
        .Scale(1.1f, {1, 1})
        .Scale(1.8f, {1, 1});
    Stage::Loop(bag, bounce, "TutorialBagBounce");
    return root;
}

}  // namespace

RetryCanvasController& BuildRetryCanvas(World& world, LevelChanger& levelChanger, const RetryCanvasSettings& settings) {
    GameObject* shopCanvas = settings.shopCanvas;
    GameObject& canvas = UiFactory::Canvas(world, "RetryCanvas", kCanvasOrder);
    canvas.AddComponent<CanvasGroup>();
    auto& ctl = canvas.AddComponent<RetryCanvasController>();
    Ctl h = &ctl;
    ctl.currentSceneName = world.ActiveSceneName();
    ctl.mainCanvas = &canvas;
    ctl.levelChanger = &levelChanger;
    GameObject& changerGO = levelChanger.gameObject();
    if (!shopCanvas) shopCanvas = &BuildShopCanvas(world, canvas, levelChanger).gameObject();
    ctl.shopCanvas = shopCanvas;

    // The back key (Esc on the desktop) pauses a run, continues a paused one, and goes home from the
    // game-over panel.
    canvas.AddComponent<BackKeyHandler>().onBack = [h] { return h && h->OnBackKey(); };

    // A home button: restores the time scale (the pause panel's also logs its tap), then returns to
    // the menu.
    auto home = [&](Button& b, void (RetryCanvasController::*tapped)()) {
        auto& back = b.gameObject().AddComponent<BackButtonController>();
        back.backSceneName = Constants::MainScene;
        back.levelChanger = &changerGO;
        Handle<BackButtonController> bh = &back;
        b.onClick.AddListener([h, bh, tapped] {
            if (h) (h.Get()->*tapped)();
            if (bh) bh->OnBackButtonTap();
        });
    };

    // --- HUD: the score at the top, the coin counter at the top left, pause at the top right ------
    GameObject& hud = UiFactory::Panel(canvas, "HUDPanel");
    ctl.HUDPanel = &hud;
    Label& shadow = UiFactory::Text(hud, "ScoreShadow", "0", 130, {0.5f, 1}, {6, -114}, {600, 170},
                                    look::kInk.WithAlpha(0.3f));
    shadow.bold = true;
    Label& score = UiFactory::Text(hud, "ScoreText", "0", 130, {0.5f, 1}, {0, -106}, {600, 170}, look::kCloud);
    score.bold = true;
    // A dark rim keeps the white digits readable as clouds pass behind them.
    score.outlineWidth = 5;
    score.outlineColor = look::kInk.WithAlpha(0.8f);
    ctl.scoreText = &score;
    shadow.gameObject().AddComponent<LabelEcho>().source = &score;
    Button& pause = RoundButton(hud, "PauseButton", "pauseIcon", {1, 1}, {-110, -110}, kSmallButton);
    TapPress(pause, ctl);
    kit::Bind(pause.onClick, ctl, &RetryCanvasController::OnPauseButtonTapped);
    CoinButtonController& coins = CoinButtonController::AddToCanvas(hud, {0, 1}, {200, -100});
    ctl.coinButton = &coins.gameObject();

    // --- Game over ----------------------------------------------------------------------------------
    GameObject& retry = HiddenPanel(canvas, "RetryPanel");
    ctl.retryPanel = &retry;
    Image& retryDim = Dim(retry);
    ctl.backgroundImage = &retryDim.gameObject();
    Button& back = RoundButton(retry, "BackButton", "homeIcon", {0, 1}, {110, -110}, kSmallButton);
    PointerPress(back, ctl);
    home(back, &RetryCanvasController::OnGameOverHomeButtonTapped);
    ctl.backButton = &back.gameObject();

    GameObject& dash = UiFactory::Rect(retry, "DashboardPanel", {0.5f, 0.5f}, kDashboardPos, {900, 560});
    dash.AddComponent<CanvasGroup>();
    ctl.dashboardPanel = &dash;
    Image& card = UiFactory::Picture(dash, "Card", Sprites::Load(look::kCardSprite), {0.5f, 0.5f}, {0, 0}, {900, 560});
    card.border = look::kCardBorder;
    Label& last = UiFactory::Text(dash, "LastScoreText", "0", 170, {0.5f, 1}, {0, -150}, {700, 200}, look::kInk);
    last.bold = true;
    ctl.lastScoreText = &last;
    Label& best = Caption(dash, "HighscoreText", 56, {0.5f, 1}, {0, -285}, {760, 80}, look::kInk.WithAlpha(0.7f));
    ctl.highscoreText = &best;
    Button& shop = RoundButton(dash, "ShopButton", "shopIcon", {0.5f, 0}, {-220, 105}, kSmallButton);
    PointerPress(shop, ctl);
    kit::Bind(shop.onClick, ctl, &RetryCanvasController::OnShopButtonTapped);
    ctl.shopButton = &shop.gameObject();
    Image& badge = UiFactory::Picture(shop.gameObject(), "Badge", Art("badge"), {1, 1}, {-12, -12}, {56, 56});
    badge.raycastTarget = false;
    ctl.badgeGO = &badge.gameObject();
    Button& board = RoundButton(dash, "LeaderboardButton", "leaderboardIcon", {0.5f, 0}, {0, 105}, kSmallButton);
    PointerPress(board, ctl);
    kit::Bind(board.onClick, ctl, &RetryCanvasController::OnLeaderboardButtonTapped);
    ctl.leaderboardButton = &board.gameObject();
    Button& share = RoundButton(dash, "ShareButton", "shareIcon", {0.5f, 0}, {220, 105}, kSmallButton);
    PointerPress(share, ctl);
    kit::Bind(share.onClick, ctl, &RetryCanvasController::OnShareButtonTapped);
    ctl.shareButton = &share.gameObject();
    Button& help = RoundButton(dash, "HelpButton", "helpIcon", {1, 1}, {-70, -70}, 100);
    PointerPress(help, ctl);
    kit::Bind(help.onClick, ctl, &RetryCanvasController::OnTutorialButtonTapped);
    ctl.helpButton = &help.gameObject();

    Button& replay = UiFactory::ButtonWithImage(retry, "ReplayButton", Sprites::Load(look::kGreenButtonSprite),
                                                {0.5f, 0.5f}, kReplayPos, {520, 150});
    PointerPress(replay, ctl);
    kit::Bind(replay.onClick, ctl, &RetryCanvasController::OnReplayButtonTapped);
    ctl.replayButton = &replay.gameObject();
    Image& replayIcon = UiFactory::Picture(replay.gameObject(), "Icon", Art("replayIcon"), {0, 0.5f}, {85, 6},
                                           {86, 86});
    replayIcon.preserveAspect = true;
    replayIcon.raycastTarget = false;
    ctl.replayButtonText = &Caption(replay.gameObject(), "Text", 60, {0.5f, 0.5f}, {45, 8}, {340, 110}, look::kCloud);

    // The badge of a new best, pinned over the card's top edge; inside the game-over panel, so it
    // can never show without it.
    GameObject& newBest = HiddenPanel(retry, "NewBestPanel");
    newBest.GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, kNewBestPos, {560, 170});
    newBest.transform().SetLocalRotation(-4);
    ctl.newBestPanel = &newBest;
    Image& ribbon = UiFactory::Picture(newBest, "Ribbon", Art("newBestRibbon"), {0.5f, 0.5f}, {0, 0}, {560, 170});
    ribbon.raycastTarget = false;
    ctl.newBestText = &Caption(newBest, "NewBestText", 54, {0.5f, 0.5f}, {0, 14}, {360, 80}, look::kInk);

    // --- Tutorial --------------------------------------------------------------------------------
    GameObject& tutorial = HiddenPanel(canvas, "TutorialPanel");
    ctl.tutorialPanel = &tutorial;
    Dim(tutorial);
    Image& tcard = UiFactory::Picture(tutorial, "Card", Sprites::Load(look::kCardSprite), {0.5f, 0.5f}, {0, 0},
                                      kTutorialCardSize);
    tcard.border = look::kCardBorder;
    Image& area = UiFactory::Picture(tcard.gameObject(), "DemoArea", Art("demoArea"), {0.5f, 1}, {0, -250},
                                     {1000, 400});
    area.border = {40, 40, 40, 40};
    area.raycastTarget = false;
    GameObject& stages = area.gameObject();
    ctl.obstacleAnimation = &BuildObstacle(stages);
    ctl.swipeUpAnimation = &BuildSwipe(stages, true);
    ctl.swipeDownAnimation = &BuildSwipe(stages, false);
    ctl.perksAnimation = &BuildPerks(stages);
    ctl.bubblesAnimation = &BuildBubbles(stages);
    ctl.ferryFingerSwipeAnimation = &BuildFerrySwipe(stages);
    ctl.tutorialShopAnimation = &BuildShop(stages);
    Label& desc = UiFactory::Text(tcard.gameObject(), "DescriptionText", "", 50, {0.5f, 0.5f}, {0, -130}, {1040, 200},
                                  look::kInk);
    desc.bestFit = true;
    desc.minFontSize = 24;
    ctl.tutorialDescriptionText = &desc;
    Button& ok = UiFactory::ButtonWithImage(tcard.gameObject(), "OkButton", Sprites::Load(look::kGreenButtonSprite),
                                            {0.5f, 0}, {0, 105}, {420, 140});
    PointerPress(ok, ctl);
    kit::Bind(ok.onClick, ctl, &RetryCanvasController::OnTutorialOkButtonTap);
    ctl.tutorialButtonText = &Caption(ok.gameObject(), "Text", 60, {0.5f, 0.5f}, {0, 8}, {360, 110}, look::kCloud);

    // --- Pause: above the tutorial, so a pause during it can be continued --------------------------
    GameObject& pausePanel = HiddenPanel(canvas, "PausePanel");
    ctl.pausePanel = &pausePanel;
    Dim(pausePanel);
    ctl.pauseText = &Caption(pausePanel, "PauseText", 110, {0.5f, 0.5f}, {0, 250}, {900, 160}, look::kCloud);
    Button& homeB = RoundButton(pausePanel, "HomeButton", "homeIcon", {0.5f, 0.5f}, {-330, -40}, kPauseButton);
    TapPress(homeB, ctl);
    home(homeB, &RetryCanvasController::OnHomeButtonTapped);
    ctl.homeButton = &homeB.gameObject();
    Button& cont = RoundButton(pausePanel, "ContinueButton", "playIcon", {0.5f, 0.5f}, {0, -40}, kContinueButton);
    TapPress(cont, ctl);
    kit::Bind(cont.onClick, ctl, &RetryCanvasController::OnContinueButtonTapped);
    ctl.continueButton = &cont.gameObject();
    Button& sound = RoundButton(pausePanel, "SoundButton", "pauseIcon", {0.5f, 0.5f}, {330, -40}, kPauseButton);
    TapPress(sound, ctl);
    kit::Bind(sound.onClick, ctl, &RetryCanvasController::OnSoundButtonTapped);
    ctl.soundButton = &sound.gameObject();
    ctl.soundIconImage = sound.gameObject().Find("Icon")->GetComponent<Image>();

    // --- Errors, and the flash over everything ------------------------------------------------------
    ctl.errorMessagePanel = &MessageCanvasController::AddToCanvas(canvas, "ErrorMessagePanel").gameObject();
    Image& flash = UiFactory::Picture(canvas, "FlashImage", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100}, Color::Clear());
    flash.gameObject().GetComponent<RectTransform>()->Stretch(-400, -400, -400, -400);
    flash.raycastTarget = false;
    ctl.flashImage = &flash;
    ctl.UpdateSoundButton();

    auto& layout = canvas.AddComponent<RetryCanvasLayout>();
    layout.tutorialCardGO = &tcard.gameObject();
    layout.retryPanelGO = &retry;
    layout.dashboardGO = &dash;
    layout.replayGO = &replay.gameObject();
    layout.newBestGO = &newBest;
    layout.vehiclesTop = settings.vehiclesTop;
    layout.vehicleGO = settings.vehicle;
    return ctl;
}

}  // namespace rovanta
