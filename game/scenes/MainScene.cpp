/*
 * Builds the main menu as one tree of UI objects and keeps it fitted to the screen.
 * MainScene::Build creates the controller first, then the canvas with its layout component; the
 * helper functions add the buttons, labels and panels, bind their taps to controller methods and
 * store handles in both the controller and the layout. From then on the controller reaches the
 * widgets through those handles, while the layout recomputes positions and scales when the canvas
 * size changes. The order of creation matters, since later siblings are drawn over earlier ones
 * and the shop canvas needs the menu canvas and the level changer to exist.
 */
#include "game/scenes/MainScene.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/input/BackKey.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/menus/MainSceneController.h"
#include "game/menus/RoundedButtonController.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ShopCanvasBuilder.h"
#include "game/shop/ShopCanvasController.h"
#include "game/widgets/CoinButtonController.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/MessageCanvasController.h"

namespace rovanta {
namespace {

using namespace rv;

using look::kCloud;
using look::kInk;
const Color kShadowInk = kInk.WithAlpha(0.35f);

// Layout, canvas units of the 1920 x 1080 reference.
constexpr float kModeButtonSize = 400;
constexpr float kBottomButtonSize = 220;
// With buttons 220 wide this leaves 50 units between neighbours, and the whole row is 2 * 270 +
// 220 = 760 wide.
constexpr float kBottomButtonSpacing = 270;  // centre to centre
constexpr float kBottomRowY = 150;           // centre of the row above the screen's bottom edge
constexpr float kCornerInset = 110;          // centre of the corner buttons from the screen's edges
// The gear is 150 square, so at 45 degrees its corner reaches about 106 units from its centre; an
// item reaches 65. Together that is 171, just inside this step, so a larger gear or item needs a
// larger step.
constexpr float kSettingsItemStep = 175;     // the fold-out's items one below the other, clear of the turned gear
// This and the hint card's size are upper limits: Layout scales the cards down to fit but never
// up.
constexpr Vec2 kWelcomeCardSize{1040, 660};
constexpr Vec2 kHintCardSize{1000, 300};
constexpr Vec2 kTitleSize{760, 180};  // the game's name at its full size, clear of the corner buttons
constexpr float kTitleRim = 5;

constexpr kit::ArtFolder Art{"Main Scene"};

// Places the menu for the screen's shape whenever the canvas size changes: a backdrop that covers
// the screen, the mode buttons side by side on a landscape screen and stacked on a portrait one,
// and the cards scaled down where the screen is narrower than they are.
class MainSceneLayout : public ComponentT<MainSceneLayout, kit::CanvasLayout> {
public:
    // The builders fill these in. Layout checks each one before use, so a handle that is unset or
    // whose object is gone is skipped and the rest is still placed.
    Handle<GameObject> backdropGO, titleGO, titleShadowGO, driveGO, ferryGO, bottomRowGO, welcomeCardGO, hintCardGO;

private:
    // Works from the edges inwards: the title and the bottom row are fixed first, and the mode
    // buttons get the band left between them. For a canvas of 1920 x 1080 the band runs from 280
    // to 830 above the bottom edge, the buttons keep their full 400, and their centres land at x =
    // -460.8 and 460.8, y = 15.
    void Layout(Vec2 size) override {
        // Anchor and pivot are both at the bottom centre, so whatever the covering picture has to
        // spare runs off at the top and the sides and its foot stays on the screen's bottom edge.
        if (RectTransform* r = RectOf(backdropGO)) r->Place({0.5f, 0}, {0.5f, 0}, {0, 0}, CoverSize(size));
        // A nearly square canvas counts as portrait too: 1200 x 1080 does, because 1200 is less
        // than 1296.
        const bool portrait = size.x < size.y * 1.2f;
        const float titleY = portrait ? -420.0f : -130.0f;
        // The name keeps clear of the corner buttons and the fold-out on a narrow screen.
        const float titleWidth = std::min(kTitleSize.x, size.x - 2 * (kCornerInset + 85));
        // The title is anchored to the top edge, so titleY counts down from there. On a canvas
        // 1080 wide the width becomes 1080 - 2 * 195 = 690 instead of 760.
        if (RectTransform* r = RectOf(titleGO)) {
            r->SetAnchoredPosition({0, titleY});
            r->SetSizeDelta({titleWidth, kTitleSize.y});
        }
        // The shadow is a separate label and must get the same width as the title, or the two
        // would fit their text at different sizes; only the offset of 6 right and 8 down differs.
        if (RectTransform* r = RectOf(titleShadowGO)) {
            r->SetAnchoredPosition({6, titleY - 8});
            r->SetSizeDelta({titleWidth, kTitleSize.y});
        }
        // Leaves 20 units free at each side. The row keeps its full size down to a canvas 800
        // wide; at 600 the scale is 560 / 760, about 0.74.
        const float rowScale = std::min(1.0f, (size.x - 40) / (2 * kBottomButtonSpacing + kBottomButtonSize));
        if (GameObject* row = bottomRowGO.Get()) row->transform().SetLocalScale({rowScale, rowScale, 1});
        // The band between the bottom row and the title holds the mode buttons.
        const float bandBottom = (kBottomRowY + kBottomButtonSize * 0.5f) * rowScale + 20;
        // Both band edges are heights above the canvas bottom, whereas titleY is negative and
        // counts from the top, hence the size.y. The title's lower half and a gap of 30 are taken
        // off: 1080 - 130 - 90 - 30 = 830.
        const float bandTop = size.y + titleY - kTitleSize.y * 0.5f - 30;
        float button = kModeButtonSize;
        Vec2 drive, ferry;
        if (portrait) {
            // Two buttons and the 60 units between them must fit the band's height. At 1080 x 1920
            // the band is 280 to 1380, which would allow 520 each, so the limit of 400 holds.
            button = std::min(kModeButtonSize, std::min(size.x - 80, (bandTop - bandBottom - 60) * 0.5f));
            // The buttons are anchored at the canvas centre, so half the height is subtracted to
            // turn a height above the bottom into an offset from the middle. At 1080 x 1920 this
            // gives 830 - 960 = -130, and the centres go to 100 and -360.
            const float mid = (bandTop + bandBottom) * 0.5f - size.y * 0.5f;
            drive = {0, mid + button * 0.5f + 30};
            ferry = {0, mid - button * 0.5f - 30};
        } else {
            button = std::min(kModeButtonSize, bandTop - bandBottom - 20);
            const float mid = (bandTop + bandBottom) * 0.5f - size.y * 0.5f;
            // The lower bound keeps at least 400 units between the inner edges of the two buttons.
            // std::clamp needs its lower bound not to exceed the upper one; with buttons of at
            // most 400 the lower bound is at most 400, but a kModeButtonSize above 720 could break
            // that.
            const float x = std::clamp(size.x * 0.24f, button * 0.5f + 200, 560.0f);
            drive = {-x, mid};
            ferry = {x, mid};
        }
        const float modeScale = button / kModeButtonSize;
        for (auto [go, p] : {std::pair{&driveGO, drive}, std::pair{&ferryGO, ferry}}) {
            if (RectTransform* r = RectOf(*go)) r->SetAnchoredPosition(p);
            // The press effect scales the button itself, so the fit goes on its one child.
            if (GameObject* g = go->Get())
                if (GameObject* body = g->Find("Body")) body->transform().SetLocalScale({modeScale, modeScale, 1});
            // The button's own rect is what takes the touches, and it is resized rather than
            // scaled. Body has a fixed size, so it needs the scale above; changing one without the
            // other would make the picture and the touch area differ.
            if (RectTransform* r = RectOf(*go)) r->SetSizeDelta({button, button});
        }
        for (auto [go, card] : {std::pair{&welcomeCardGO, kWelcomeCardSize}, std::pair{&hintCardGO, kHintCardSize}}) {
            // Keeps 30 units free on every side. On a canvas 1080 wide the welcome card gets 1020
            // / 1040, about 0.98, while the hint card stays at 1.
            const float fit = std::min({1.0f, (size.x - 60) / card.x, (size.y - 60) / card.y});
            if (GameObject* g = go->Get()) g->transform().SetLocalScale({fit, fit, 1});
        }
    }
};

// Makes two labels with the same settings and returns the front one; the shadow comes back through
// shadowOut, which must not be null. Both start empty, and text set on one does not reach the
// other through anything done here.
Label& CaptionWithShadow(GameObject& parent, const char* name, const char* shadowName, int fontSize, Vec2 pos,
                         Vec2 size, Label** shadowOut) {
    // Created before the caption so that it is drawn beneath it.
    Label& shadow = UiFactory::Text(parent, shadowName, "", fontSize, {0.5f, 0.5f}, pos + Vec2{4, -6}, size,
                                    kShadowInk);
    Label& text = UiFactory::Text(parent, name, "", fontSize, {0.5f, 0.5f}, pos, size, kCloud);
    for (Label* l : {&shadow, &text}) {
        l->bold = true;
        l->align = TextAlign::Center;
        l->verticalAlign = TextVerticalAlign::Middle;
        l->wrap = false;
        l->bestFit = true;
        l->minFontSize = 24;
    }
    *shadowOut = &shadow;
    return text;
}

// A mode button: the round drawing with its caption in a child "Body" that scales to fit the screen.
Button& ModeButton(GameObject& canvas, const char* name, const char* art, MainSceneController& ctl, Handle<Label>& text,
                   Handle<Label>& backText) {
    // The button itself has no sprite and a clear colour. It serves as the touch area and the
    // target of the press effect, while everything visible is in its child.
    Button& b = UiFactory::ButtonWithImage(canvas, name, nullptr, {0.5f, 0.5f}, {0, 0},
                                           {kModeButtonSize, kModeButtonSize}, Color::Clear());
    // Layout finds this child by the name "Body"; under another name the picture would no longer
    // be scaled to the screen.
    GameObject& body = UiFactory::Rect(b.gameObject(), "Body", {0.5f, 0.5f}, {0, 0},
                                       {kModeButtonSize, kModeButtonSize});
    Image& pic = UiFactory::Picture(body, "Picture", Art(art), {0.5f, 0.5f}, {0, 0},
                                    {kModeButtonSize, kModeButtonSize});
    pic.raycastTarget = false;
    Label* shadow = nullptr;
    Label& caption = CaptionWithShadow(body, "Text", "BackText", 68, {0, -118}, {330, 96}, &shadow);
    text = &caption;
    backText = shadow;
    // Only press and release are bound here, as they are the same for both modes. The caller binds
    // the click, which differs.
    kit::BindPressRelease(b, ctl, &MainSceneController::OnButtonTapDown, &MainSceneController::OnButtonTapUp);
    return b;
}

// A bottom button: its shadow, background and icon as children, a caption across its foot.
Button& BottomButton(GameObject& row, const char* name, const char* icon, float x, Handle<Label>& caption) {
    // As with the mode buttons, the button's own image is clear and only takes touches. The
    // position x is measured from the row's centre.
    Button& b = UiFactory::ButtonWithImage(row, name, nullptr, {0.5f, 0.5f}, {x, 0},
                                           {kBottomButtonSize, kBottomButtonSize}, Color::Clear());
    GameObject& go = b.gameObject();
    Image& shadow = UiFactory::Picture(go, "Shadow", Art("roundedButtonShadow"), {0.5f, 0.5f}, {0, -10},
                                       {kBottomButtonSize, kBottomButtonSize});
    Image& back = UiFactory::Picture(go, "Background", Art("roundedButtonBackground"), {0.5f, 0.5f}, {0, 0},
                                     {kBottomButtonSize, kBottomButtonSize});
    Image& pic = UiFactory::Picture(go, "Icon", Art(icon), {0.5f, 0.5f}, {0, 24}, {130, 130});
    pic.preserveAspect = true;
    // The pictures let touches through to the button beneath them.
    for (Image* i : {&shadow, &back, &pic}) i->raycastTarget = false;
    // Press feedback goes to this component, which is given the three images, and not to the menu
    // controller; the caller adds the click.
    auto& rounded = go.AddComponent<RoundedButtonController>();
    rounded.shadowImage = &shadow;
    rounded.backgroundImage = &back;
    rounded.iconImage = &pic;
    kit::BindPressRelease(b, rounded, &RoundedButtonController::OnButtonTapDown,
                          &RoundedButtonController::OnButtonTapUp);
    Label& text = UiFactory::Text(go, "Text", "", 34, {0.5f, 0.5f}, {0, -66}, {196, 56}, kCloud);
    text.bold = true;
    text.align = TextAlign::Center;
    text.verticalAlign = TextVerticalAlign::Middle;
    text.wrap = false;
    text.bestFit = true;
    text.minFontSize = 16;
    caption = &text;
    return b;
}

// The index counts from 1, since 0 would put the item on the gear itself. Items 1, 2 and 3 stand
// 285, 460 and 635 units below the top edge.
Button& SettingsItem(GameObject& canvas, const char* name, SpritePtr art, int index) {
    Button& b = UiFactory::ButtonWithImage(canvas, name, std::move(art), {1, 1},
                                           {-kCornerInset, -kCornerInset - kSettingsItemStep * float(index)},
                                           {130, 130});
    b.gameObject().AddComponent<PressScale>(1.2f);
    return b;
}

void BuildModeButtons(GameObject& canvas, MainSceneController& ctl, MainSceneLayout& layout) {
    Button& drive = ModeButton(canvas, "DriveButton", "driveButton", ctl, ctl.driveText, ctl.driveBackText);
    kit::Bind(drive.onClick, ctl, &MainSceneController::OnDriveGameButtonTap);
    // The hopper's button rocks gently, as a wheel does over a bumpy road.
    auto rock = std::make_shared<AnimationClip>(2.4f, true);
    // The last key repeats the angle of the first, so the loop closes without a jump. The clip
    // turns the button, while Layout only sets its position and size, so the two do not disturb
    // each other.
    rock->Rotation(0, 0).Rotation(0.6f, -4).Rotation(1.8f, 4).Rotation(2.4f, 0);
    auto& anim = drive.gameObject().AddComponent<Animator>();
    anim.AddState("WheelButtonIdle", rock);
    ctl.driveButton = &drive.gameObject();

    Button& ferry = ModeButton(canvas, "FerryButton", "ferryButton", ctl, ctl.ferryText, ctl.ferryBackText);
    kit::Bind(ferry.onClick, ctl, &MainSceneController::OnDiveGameButtonTap);
    // The ferry's button sways slowly, as a boat does on the swell.
    auto sway = std::make_shared<AnimationClip>(3.2f, true);
    sway->Rotation(0, 0).Rotation(0.8f, 3).Rotation(2.4f, -3).Rotation(3.2f, 0);
    auto& ferryAnim = ferry.gameObject().AddComponent<Animator>();
    ferryAnim.AddState("FerryButtonIdle", sway);
    ferryAnim.defaultState = "FerryButtonIdle";
    layout.driveGO = &drive.gameObject();
    layout.ferryGO = &ferry.gameObject();
}

void BuildBottomRow(GameObject& canvas, MainSceneController& ctl, MainSceneLayout& layout) {
    GameObject& row = UiFactory::Rect(canvas, "BottomRow", {0.5f, 0}, {0, kBottomRowY},
                                      {2 * kBottomButtonSpacing + kBottomButtonSize, kBottomButtonSize});
    // With the pivot in the middle, Layout's scale shrinks the row evenly about its centre, and
    // the outer buttons stay symmetrical.
    row.GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    layout.bottomRowGO = &row;

    Button& gift = BottomButton(row, "GiftButton", "giftIcon", -kBottomButtonSpacing, ctl.giftText);
    // The countdown label is also the one that fades in once the button has arrived.
    ctl.giftTimerText = ctl.giftText;
    kit::Bind(gift.onClick, ctl, &MainSceneController::OnGiftButtonTap, gift.gameObject());
    ctl.giftButton = &gift.gameObject();

    Button& board = BottomButton(row, "LeaderboardButton", "leaderboardIcon", 0, ctl.leaderboardText);
    kit::Bind(board.onClick, ctl, &MainSceneController::OnLeaderboardButtonTap, board.gameObject());
    ctl.leaderboardButton = &board.gameObject();

    Button& shop = BottomButton(row, "ShopButton", "shopIcon", kBottomButtonSpacing, ctl.shopText);
    kit::Bind(shop.onClick, ctl, &MainSceneController::OnShopButtonTap, shop.gameObject());
    ctl.shopButton = &shop.gameObject();
    // Something in the shop is affordable: a small badge on the shop button's corner.
    Image& badge = UiFactory::Picture(shop.gameObject(), "Badge", Art("badge"), {1, 1}, {-14, -14}, {64, 64});
    badge.raycastTarget = false;
    // Starts hidden; the controller gets the handle to show it. As a child of the shop button the
    // badge moves and scales with it.
    badge.gameObject().SetActive(false);
    ctl.badgeGO = &badge.gameObject();
}

// Takes no layout: everything here hangs from the top-right corner at fixed distances, so it stays
// in place when the canvas changes size.
void BuildSettings(GameObject& canvas, MainSceneController& ctl) {
    Button& settings = UiFactory::ButtonWithImage(canvas, "SettingsButton", Art("settingsButton"), {1, 1},
                                                  {-kCornerInset, -kCornerInset}, {150, 150});
    settings.gameObject().AddComponent<PressScale>(1.1f);
    // Folded: the gear rests at the angle the fold-out closes to.
    settings.gameObject().transform().SetLocalRotation(MainSceneController::kSettingsClosedAngle);
    kit::Bind(settings.onClick, ctl, &MainSceneController::OnSettingsButtonTap, settings.gameObject());
    ctl.settingsButton = &settings.gameObject();

    Button& language = SettingsItem(canvas, "LanguageButton", Art("settingsItem"), 1);
    Label& code = UiFactory::Text(language.gameObject(), "LanguageCodeText", "EN", 48, {0.5f, 0.5f}, {0, 6}, {110, 70},
                                  kInk);
    code.bold = true;
    code.align = TextAlign::Center;
    code.verticalAlign = TextVerticalAlign::Middle;
    code.wrap = false;
    code.bestFit = true;
    kit::Bind(language.onClick, ctl, &MainSceneController::OnLanguageButtonTap);
    ctl.languageButton = &language.gameObject();
    ctl.languageCodeText = &code;
    // The language's own name, shown for a moment beside its button after a change. It stands
    // against the button in every language: a right-to-left name is not mirrored to the far end.
    Label& name = UiFactory::Text(canvas, "LanguageNameText", "", 52, {1, 1}, {0, 0}, {420, 80}, kInk);
    // The pivot on the right edge makes the name grow to the left. That edge is 200 units from the
    // screen's side and the button's left edge is 175, leaving a gap of 25. The height is that of
    // item 1, so this must change if the language button gets another index.
    name.gameObject().GetComponent<RectTransform>()->Place({1, 1}, {1, 0.5f},
                                                           {-kCornerInset - 90, -kCornerInset - kSettingsItemStep},
                                                           {420, 80});
    name.bold = true;
    name.align = TextAlign::Right;
    name.verticalAlign = TextVerticalAlign::Middle;
    name.wrap = false;
    name.bestFit = true;
    ctl.languageNameText = &name;

    Button& sound = SettingsItem(canvas, "SoundButton", Art("soundSettingsButton"), 2);
    kit::Bind(sound.onClick, ctl, &MainSceneController::OnSoundButtonTap);
    ctl.soundButton = &sound.gameObject();
    Button& welcome = SettingsItem(canvas, "WelcomeButton", Art("welcomeButton"), 3);
    kit::Bind(welcome.onClick, ctl, &MainSceneController::OnWelcomeButtonTap);
    ctl.welcomeButton = &welcome.gameObject();
}

// Text in the panels' cards, plain ink without a shadow. Wrapping is not switched off as it is for
// the captions, since these boxes are tall enough for several lines.
Label& CardText(GameObject& parent, const char* name, int fontSize, Vec2 pos, Vec2 size) {
    Label& l = UiFactory::Text(parent, name, "", fontSize, {0.5f, 0.5f}, pos, size, kInk);
    l.align = TextAlign::Center;
    l.verticalAlign = TextVerticalAlign::Middle;
    l.bestFit = true;
    l.minFontSize = 20;
    return l;
}

Image& Card(GameObject& panel, const char* name, Vec2 size) {
    Image& card = UiFactory::Picture(panel, name, Art("panel"), {0.5f, 0.5f}, {0, 0}, size);
    // The 48 unit border keeps the corners of the drawing unstretched, so one picture serves cards
    // of different proportions.
    card.border = {48, 48, 48, 48};
    return card;
}

void BuildPanels(GameObject& canvas, MainSceneController& ctl, MainSceneLayout& layout) {
    GameObject& hint = UiFactory::Panel(canvas, "UseHeadphonesPanel");
    // The dim is added before the card so that it lies behind it but over the menu.
    UiFactory::Dim(hint, kInk.WithAlpha(0.3f));
    Image& hintCard = Card(hint, "Card", kHintCardSize);
    // Anchored to the card's left edge, the picture covers 50 to 250 of its 1000 units. The text
    // box beside it covers 260 to 960, so widening either makes them overlap.
    Image& phones = UiFactory::Picture(hintCard.gameObject(), "Headphones", Art("headphones"), {0, 0.5f}, {150, 4},
                                       {200, 200});
    phones.raycastTarget = false;
    ctl.useHeadphonesText = &CardText(hintCard.gameObject(), "Text", 54, {110, 0}, {700, 220});
    ctl.useHeadphonesPanel = &hint;
    layout.hintCardGO = &hintCard.gameObject();

    GameObject& welcome = UiFactory::Panel(canvas, "WelcomePanel");
    UiFactory::Dim(welcome, kInk.WithAlpha(0.45f));
    Image& card = Card(welcome, "Card", kWelcomeCardSize);
    // Measured from the top of the 660 high card, the coins take 24 to 216, the text 215 to 445
    // and the button 486 to 614. There is no room to enlarge the coins without moving the text.
    Image& coins = UiFactory::Picture(card.gameObject(), "Coins", Art("coinsBonus"), {0.5f, 1}, {0, -120}, {264, 192});
    coins.raycastTarget = false;
    ctl.welcomeDescriptionText = &CardText(card.gameObject(), "WelcomeDescriptionText", 50, {0, 0}, {900, 230});
    Button& ok = UiFactory::ButtonWithImage(card.gameObject(), "WelcomeMessageButton", Art("pillButton"), {0.5f, 0},
                                            {0, 110}, {360, 128});
    ok.gameObject().AddComponent<PressScale>(1.1f);
    Label* okShadow = nullptr;
    ctl.welcomeButtonText = &CaptionWithShadow(ok.gameObject(), "WelcomeButtonText", "WelcomeButtonShadow", 56, {0, 8},
                                               {300, 90}, &okShadow);
    kit::Bind(ok.onClick, ctl, &MainSceneController::OnWelcomeMessageButtonTap);
    ctl.welcomePanel = &welcome;
    layout.welcomeCardGO = &card.gameObject();
}

}  // namespace

void MainScene::Build(World& w) {
    kit::AddMainCamera(w);
    kit::AddProcessObjects(w);
    GameObject& ctlGO = w.CreateObject("MainSceneController");
    auto& ctl = ctlGO.AddComponent<MainSceneController>();
    Handle<MainSceneController> menu = &ctl;
    // The callback holds a handle, not a reference, so once the controller is gone it returns
    // false instead of calling into a dead object.
    ctlGO.AddComponent<BackKeyHandler>().onBack = [menu] { return menu && menu->OnBackKey(); };

    GameObject& canvas = UiFactory::Canvas(w, "MainCanvas", 0, 0.5f);
    canvas.AddComponent<CanvasGroup>();
    auto& layout = canvas.AddComponent<MainSceneLayout>();
    ctl.canvas = &canvas;
    Image& back = UiFactory::Picture(canvas, "Backdrop", Art("backdrop"), {0.5f, 0}, {0, 0}, {1920, 1080});
    back.raycastTarget = false;
    // The same bottom-centre pivot that Layout sets.
    back.gameObject().GetComponent<RectTransform>()->SetPivot({0.5f, 0});
    layout.backdropGO = &back.gameObject();

    Label* titleShadow = nullptr;
    Label& title = CaptionWithShadow(canvas, "Title", "TitleShadow", 150, {0, 0}, kTitleSize, &titleShadow);
    // CaptionWithShadow anchors its labels at the parent's centre, so both are moved to the top
    // edge, from which Layout counts. The shadow's offset is lost here and Layout puts it back.
    for (Label* l : {&title, titleShadow})
        l->gameObject().GetComponent<RectTransform>()->Place({0.5f, 1}, {0.5f, 0.5f}, {0, -130}, kTitleSize);
    // A dark rim keeps the white name readable where a cloud drifts behind it.
    title.outlineWidth = kTitleRim;
    title.outlineColor = kInk.WithAlpha(0.8f);
    title.SetText("Rovanta");
    // The shadow needs the same string as the title, so a change of name has to be made in both
    // calls.
    titleShadow->SetText("Rovanta");
    layout.titleGO = &title.gameObject();
    layout.titleShadowGO = &titleShadow->gameObject();

    BuildModeButtons(canvas, ctl, layout);
    BuildBottomRow(canvas, ctl, layout);
    BuildSettings(canvas, ctl);
    // The balance in the top-left corner, under the panels so the welcome's dim covers it too.
    CoinButtonController& coins = CoinButtonController::AddToCanvas(canvas, {0, 1}, {0, -kCornerInset});
    RectTransform* coinRect = coins.gameObject().GetComponent<RectTransform>();
    // The counter is anchored to the left edge by its centre, so half its width plus 40 leaves a
    // margin of 40. A counter 300 wide would be centred at 190.
    coinRect->SetAnchoredPosition({coinRect->size().x * 0.5f + 40, -kCornerInset});
    ctl.coinButton = &coins.gameObject();
    // Comes after the buttons and the coin counter, because the panels' dims must be drawn over
    // them.
    BuildPanels(canvas, ctl, layout);
    ctl.errorMessagePanel = &MessageCanvasController::AddToCanvas(canvas, "ErrorMessagePanel").gameObject();

    // Must exist before the shop canvas is built, which takes it by reference.
    LevelChanger& changer = LevelChanger::AddToScene(w, kInk);
    ctl.levelChanger = &changer.gameObject();
    ctl.shopCanvas = &BuildShopCanvas(w, canvas, changer).gameObject();
}

}  // namespace rovanta
