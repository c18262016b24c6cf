#include "game/scenes/GiftScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/BackKey.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/gift/GiftSceneController.h"
#include "game/scenes/SceneKit.h"
#include "game/shop/DidYouKnowMessageController.h"
#include "game/widgets/CoinButtonController.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/ScreenLook.h"

namespace rovanta {
namespace {

using namespace rv;

constexpr kit::ArtFolder Art{"Gift Scene"};
constexpr kit::ArtFolder ShopArt{"Shop Scene"};
const Color kShadowInk = look::kInk.WithAlpha(0.35f);

// Layout, canvas units of the 1920 x 1080 reference.
constexpr float kWheelSize = 860;        // across, at its largest
constexpr float kWheelLandscapeY = -30;  // the wheel's centre below the screen's middle
constexpr float kCornerInset = 110;      // centre of the coin counter from the top edge
constexpr Vec2 kTitleSize{720, 150};
constexpr Vec2 kDescriptionSize{660, 220};
// The prizes on the wheel: how far out from the hub (fractions of the wheel's radius), and sizes.
constexpr float kPrizeRadius = 0.6f;
constexpr float kCoinMarkRadius = 0.83f;
constexpr Vec2 kPrizeTextSize{170, 90};
constexpr float kPrizeIconSize = 120;
// The pointer hangs over the wheel's top; it turns about its round head.
constexpr Vec2 kPointerSize{128, 160};
constexpr Vec2 kPointerPivot{0.5f, 0.69f};
constexpr float kPointerOverlap = 36;  // how far the tip reaches into the wheel
constexpr float kStarSize = 620;
constexpr float kPrizeScale = 1.5f;  // the prize picture is shown at its own size times this

// Places the scene for the screen's shape whenever the canvas size changes: the backdrop covers the
// screen; on a landscape screen the wheel stands on the left and the texts on the right, on a
// portrait one the title is above the wheel and the how-to line below it.
class GiftSceneLayout : public ComponentT<GiftSceneLayout, kit::CanvasLayout> {
public:
    Handle<GameObject> backdropGO, wheelGO, titleGO, descriptionGO, starCardGO;

private:
    void Layout(Vec2 size) override {
        if (RectTransform* r = RectOf(backdropGO)) r->SetSizeDelta(CoverSize(size));
        const bool portrait = size.x < size.y * 1.2f;
        float wheel = kWheelSize;
        Vec2 wheelAt, titleAt, descriptionAt;
        if (portrait) {
            wheel = std::min(kWheelSize, std::min(size.x - 100, size.y - 2 * (kCornerInset + 300)));
            wheelAt = {0, -20};
            titleAt = {0, wheelAt.y + wheel * 0.5f + kPointerSize.y + kTitleSize.y * 0.5f - 40};
            descriptionAt = {0, wheelAt.y - wheel * 0.5f - kDescriptionSize.y * 0.5f - 10};
        } else {
            wheel = std::min(kWheelSize, size.y - 220);
            const float column = std::min(kTitleSize.x, size.x - wheel - 260);
            // The wheel and the text column share the width, with equal room at the edges.
            const float gap = (size.x - wheel - column) / 3;
            wheelAt = {-size.x * 0.5f + gap + wheel * 0.5f, kWheelLandscapeY};
            const float columnX = size.x * 0.5f - gap - column * 0.5f;
            titleAt = {columnX, 150};
            descriptionAt = {columnX, -60};
        }
        if (GameObject* g = wheelGO.Get()) {
            // The whole wheel (rays, shadow, wheel, pointer) is laid out for kWheelSize and scaled.
            const float k = wheel / kWheelSize;
            g->transform().SetLocalScale({k, k, 1});
        }
        if (RectTransform* r = RectOf(wheelGO)) r->SetAnchoredPosition(wheelAt);
        if (RectTransform* r = RectOf(titleGO)) r->SetAnchoredPosition(titleAt);
        if (RectTransform* r = RectOf(descriptionGO)) r->SetAnchoredPosition(descriptionAt);
        const float fit = std::min({1.0f, (size.x - 40) / kStarSize, (size.y - 40) / (kStarSize + 300)});
        if (GameObject* g = starCardGO.Get()) g->transform().SetLocalScale({fit, fit, 1});
    }
};

Label& Caption(GameObject& parent, const char* name, int fontSize, Vec2 pos, Vec2 size, Color color) {
    Label& l = UiFactory::Text(parent, name, "", fontSize, {0.5f, 0.5f}, pos, size, color);
    l.bold = true;
    l.align = TextAlign::Center;
    l.verticalAlign = TextVerticalAlign::Middle;
    l.bestFit = true;
    l.minFontSize = 24;
    return l;
}

// A prize's mark on the wheel, turned so its top points away from the hub: the number of coins with
// a coin beside the rim, a hopper for a skin, a bulb for a fact. Pictures and digits read the same in
// every language.
void AddPrizeMark(GameObject& wheel, int section, int prize) {
    // Section k stands under the pointer at the top while the wheel is turned by 45k to 45k + 45
    // degrees; counter-clockwise from the right, its middle is drawn at 67.5 - 45k degrees.
    const float middle = 90.0f - GiftSceneController::kSectionDegrees * (float(section) + 0.5f);
    const float radius = kWheelSize * 0.5f;
    const Vec2 dir{std::cos(middle * kDeg2Rad), std::sin(middle * kDeg2Rad)};
    GameObject& mark = UiFactory::Rect(wheel, "Prize" + std::to_string(section), {0.5f, 0.5f},
                                       dir * (radius * kPrizeRadius), kPrizeTextSize);
    mark.transform().SetLocalRotation(middle - 90);
    if (prize > 0) {
        const std::string digits = std::to_string(prize);
        Label& shadow = Caption(mark, "Shadow", 76, {4, -6}, kPrizeTextSize, kShadowInk);
        Label& text = Caption(mark, "Text", 76, {0, 0}, kPrizeTextSize, look::kCloud);
        for (Label* l : {&shadow, &text}) {
            l->wrap = false;
            l->SetText(digits);
        }
        Image& coin = UiFactory::Picture(mark, "Coin", Art("coin"), {0.5f, 0.5f},
                                         {0, radius * (kCoinMarkRadius - kPrizeRadius)}, {64, 64});
        coin.raycastTarget = false;
    } else {
        const bool skin = prize == GiftSceneController::kSkinPrize;
        SpritePtr art = skin ? ShopArt("Skin Previews/default_skin_key") : ShopArt("bulbBadge");
        Image& icon = UiFactory::Picture(mark, "Icon", std::move(art), {0.5f, 0.5f}, {0, 20},
                                         {kPrizeIconSize * 1.3f, kPrizeIconSize});
        icon.preserveAspect = true;
        icon.raycastTarget = false;
    }
}

void BuildWheel(GameObject& canvas, GiftSceneController& ctl, GiftSceneLayout& layout) {
    GameObject& holder = UiFactory::Rect(canvas, "WheelHolder", {0.5f, 0.5f}, {0, kWheelLandscapeY},
                                         {kWheelSize, kWheelSize});
    layout.wheelGO = &holder;
    // Light rays behind the wheel. They stand still: turned, a picture this large costs a software
    // renderer some 7 ms a frame.
    Image& rays = UiFactory::Picture(holder, "Rays", Art("rays"), {0.5f, 0.5f}, {0, 0}, {1700, 1700});
    rays.raycastTarget = false;
    Image& shadow = UiFactory::Picture(holder, "WheelShadow", Art("wheelShadow"), {0.5f, 0.5f}, {0, -16},
                                       {kWheelSize, kWheelSize});
    shadow.raycastTarget = false;

    Button& wheel = UiFactory::ButtonWithImage(holder, "Wheel", Art("wheel"), {0.5f, 0.5f}, {0, 0},
                                               {kWheelSize, kWheelSize});
    for (int k = 0; k < GiftSceneController::kSectionCount; ++k)
        AddPrizeMark(wheel.gameObject(), k, GiftSceneController::kGifts[size_t(k)]);
    kit::Bind(wheel.onClick, ctl, &GiftSceneController::OnWheelTapped);
    ctl.wheelButton = &wheel;

    Image& pointer = UiFactory::Picture(holder, "Pointer", Art("pointer"), {0.5f, 0.5f}, {0, 0}, kPointerSize);
    pointer.raycastTarget = false;
    // The pointer's head sits above the rim, its tip kPointerOverlap into the wheel.
    const float headAboveTip = kPointerSize.y * kPointerPivot.y;
    pointer.gameObject().GetComponent<RectTransform>()->Place({0.5f, 0.5f}, kPointerPivot,
                                                              {0, kWheelSize * 0.5f - kPointerOverlap + headAboveTip},
                                                              kPointerSize);
    // A stud knocks the tip along with the wheel's turn (clockwise), and it swings back.
    auto shake = std::make_shared<AnimationClip>(0.24f, false);
    shake->Rotation(0, 0).Rotation(0.05f, 16).Rotation(0.14f, -5).Rotation(0.24f, 0);
    auto still = std::make_shared<AnimationClip>(1.0f, true);
    still->Rotation(0, 0);
    auto& anim = pointer.gameObject().AddComponent<Animator>();
    anim.AddState("ArrowIdle", still);
    anim.AddState("ArrowShake", shake, "ArrowIdle");
    anim.defaultState = "ArrowIdle";
    ctl.arrowImage = &pointer.gameObject();
}

void BuildTexts(GameObject& canvas, GiftSceneController& ctl, GiftSceneLayout& layout) {
    // The title with its shadow, which follows the title's text.
    GameObject& holder = UiFactory::Rect(canvas, "Title", {0.5f, 0.5f}, {0, 0}, kTitleSize);
    Label& titleShadow = Caption(holder, "TitleShadow", 110, {6, -8}, kTitleSize, kShadowInk);
    Label& title = Caption(holder, "TitleText", 110, {0, 0}, kTitleSize, look::kCloud);
    title.wrap = titleShadow.wrap = false;
    ctl.titleText = &title;
    ctl.titleShadowText = &titleShadow;
    layout.titleGO = &holder;
    Label& description = Caption(canvas, "DescriptionText", 60, {0, 0}, kDescriptionSize, look::kInk);
    description.bold = false;
    ctl.descriptionText = &description;
    layout.descriptionGO = &description.gameObject();
}

void BuildStarPanel(GameObject& canvas, GiftSceneController& ctl, GiftSceneLayout& layout) {
    GameObject& panel = UiFactory::Panel(canvas, "StarPanel");
    panel.GetComponent<CanvasGroup>()->Set(0, false, false);
    const float out = GiftSceneController::kStarPanelPop.outScale;  // it waits at the size it pops in from
    panel.transform().SetLocalScale({out, out, 1});
    UiFactory::Dim(panel, look::kDim, 600);  // reaches past the panel, which pops in from smaller
    GameObject& card = UiFactory::Rect(panel, "Card", {0.5f, 0.5f}, {0, 0}, {kStarSize, kStarSize + 300});
    layout.starCardGO = &card;
    Image& star = UiFactory::Picture(card, "Star", Art("star"), {0.5f, 0.5f}, {0, 110}, {kStarSize, kStarSize});
    star.raycastTarget = false;
    ctl.starImage = &star;
    GameObject& prize = UiFactory::Rect(card, "Prize", {0.5f, 0.5f}, {0, 110}, {200, 200});
    prize.transform().SetLocalScale({kPrizeScale, kPrizeScale, 1});
    Image& coin = UiFactory::Picture(prize, "CoinImage", Art("coin"), {0.5f, 0.5f}, {0, 0}, {200, 200});
    coin.preserveAspect = true;
    coin.raycastTarget = false;
    ctl.coinImage = &coin;
    Label& caption = Caption(card, "CoinText", 96, {0, -255}, {kStarSize + 200, 130}, look::kCloud);
    caption.wrap = false;
    ctl.coinText = &caption;
    Button& take = UiFactory::ButtonWithImage(card, "TakeButton", Sprites::Load(look::kGreenButtonSprite), {0.5f, 0.5f},
                                              {0, -400}, {380, 130});
    take.gameObject().AddComponent<PressScale>(1.1f);
    Label& takeText = Caption(take.gameObject(), "TakeButtonText", 60, {0, 6}, {320, 100}, look::kCloud);
    takeText.wrap = false;
    kit::Bind(take.onClick, ctl, &GiftSceneController::OnTakeItButtonTapped);
    ctl.takeButton = &take;
    ctl.takeButtonText = &takeText;
    ctl.starPanel = &panel;
}

}  // namespace

void GiftScene::Build(World& w) {
    kit::AddMainCamera(w);
    kit::AddProcessObjects(w);
    GameObject& ctlGO = w.CreateObject("GiftSceneController");
    auto& ctl = ctlGO.AddComponent<GiftSceneController>();
    Handle<GiftSceneController> wheel = &ctl;
    ctlGO.AddComponent<BackKeyHandler>().onBack = [wheel] { return wheel && wheel->OnBackKey(); };

    GameObject& canvas = UiFactory::Canvas(w, "GiftCanvas", 0, 0.5f);
    auto& layout = canvas.AddComponent<GiftSceneLayout>();
    ctl.canvas = &canvas;
    Image& back = UiFactory::Picture(canvas, "Backdrop", Art("backdrop"), {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    back.raycastTarget = false;
    layout.backdropGO = &back.gameObject();

    BuildWheel(canvas, ctl, layout);
    BuildTexts(canvas, ctl, layout);
    BuildStarPanel(canvas, ctl, layout);
    // The balance in the top-left corner, as on the menu; above the prize panel's dim, so the
    // player sees the coins arrive.
    CoinButtonController& coins = CoinButtonController::AddToCanvas(canvas, {0, 1}, {0, -kCornerInset});
    RectTransform* coinRect = coins.gameObject().GetComponent<RectTransform>();
    coinRect->SetAnchoredPosition({coinRect->size().x * 0.5f + 40, -kCornerInset});
    ctl.coinButton = &coins.gameObject();
    ctl.didYouKnowMessagePanel = &DidYouKnowMessageController::AddToCanvas(canvas).gameObject();

    LevelChanger::AddToScene(w, look::kInk);
}

}  // namespace rovanta
