#include "game/scenes/ShopCanvasBuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/BackKey.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "game/scenes/SceneKit.h"
#include "game/shop/DidYouKnowMessageController.h"
#include "game/shop/DidYouKnowPanelController.h"
#include "game/shop/FactButtonScript.h"
#include "game/shop/ShopCanvasController.h"
#include "game/shop/SkinToggleScript.h"
#include "game/shop/SkinsPanelController.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/LocalizedText.h"
#include "game/widgets/ScreenLook.h"

namespace rovanta {

namespace {

using namespace rv;

constexpr kit::ArtFolder kArt{"Shop Scene"};
constexpr kit::ArtFolder kGameArt{"In Game"};
// Tile backgrounds, tabs and badges keep their round corners at any size.
constexpr SliceBorder kTileBorder{48, 48, 48, 48};
constexpr SliceBorder kTabBorder{48, 48, 48, 48};
constexpr SliceBorder kBadgeBorder{30, 30, 30, 30};

// Canvas units. The board leaves room above it for the title row and the tabs; its insets keep it
// inside a portrait phone's canvas (about 1080 wide) as well as a landscape one.
constexpr float kTopRowY = -100;
// The title leaves room for the back button and the balance on a portrait canvas (1080 wide).
constexpr Vec2 kTitleSize{400, 130};
constexpr float kTabsY = -235;
constexpr Vec2 kTabSize{340, 112};
constexpr float kBoardTop = 320;
constexpr float kBoardSide = 50;
constexpr float kBoardBottom = 40;
// The panel's title row inside the board, and the list below it.
constexpr float kPanelHeaderHeight = 130;
// The share of the board's width its title may take.
constexpr float kPanelTitleShare = 0.45f;
constexpr Vec2 kFactCell{220, 230};
constexpr Vec2 kSkinCell{300, 290};
constexpr float kCellSpacing = 30;

using Ctl = ShopCanvasController;

// The balance in the top-right corner, so a purchase shows at once what it cost.
class ShopBalanceText : public ComponentT<ShopBalanceText> {
public:
    void Update() override {
        if (auto* l = gameObject().GetComponent<Label>()) l->SetText(Utilities::GetCoinsCountString());
    }
};

// The title's shadow repeats the title (the title follows the language).
class TitleShadow : public ComponentT<TitleShadow> {
public:
    Handle<Label> of;
    void Update() override {
        Label* own = gameObject().GetComponent<Label>();
        if (Label* l = of.Get(); l && own) {
            own->rtl = l->rtl;
            own->SetText(l->text());
        }
    }
    void RemapReferences(const CloneMap& map) override { of = map.Remap(of); }
};

// The shop read right to left: the back button, the balance and the tabs of the top row, and in each
// panel its title, help button and toggle, change sides (each element mirrored about the centre of
// its parent), the back arrow points the other way and the grids fill from the right; all change
// back for a language read left to right.
class HeaderMirror : public ComponentT<HeaderMirror> {
public:
    std::vector<Handle<RectTransform>> rects;
    Handle<LayoutGroup> grid;
    /// Drawings that face the way of reading (an arrow), turned over about their own centre.
    std::vector<Handle<GameObject>> facing;
    void Update() override {
        if (IsRightToLeftLanguage() == mirrored_) return;
        mirrored_ = !mirrored_;
        if (LayoutGroup* g = grid.Get()) g->rightToLeft = mirrored_;
        for (auto& h : facing)
            if (GameObject* go = h.Get()) {
                const Vec3 scale = go->transform().localScale();
                go->transform().SetLocalScale({-scale.x, scale.y, scale.z});
            }
        for (auto& h : rects) {
            RectTransform* r = h.Get();
            if (!r) continue;
            const Vec2 min = r->anchorMin(), max = r->anchorMax(), pivot = r->pivot(), pos = r->anchoredPosition();
            r->SetAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
            r->SetPivot({1 - pivot.x, pivot.y});
            r->SetAnchoredPosition({-pos.x, pos.y});
        }
    }
    void RemapReferences(const CloneMap& map) override {
        for (auto& h : rects) h = map.Remap(h);
        for (auto& h : facing) h = map.Remap(h);
        grid = map.Remap(grid);
    }

private:
    bool mirrored_ = false;
};

Label& Caption(GameObject& parent, const char* name, int size, Vec2 anchor, Vec2 pos, Vec2 box, Color color,
               bool bold = true) {
    Label& l = UiFactory::Text(parent, name, "", size, anchor, pos, box, color);
    l.align = TextAlign::Center;
    l.verticalAlign = TextVerticalAlign::Middle;
    l.bold = bold;
    l.bestFit = true;
    l.minFontSize = size / 2;
    l.wrap = false;
    return l;
}

Image& Icon(GameObject& parent, const char* name, SpritePtr sprite, Vec2 anchor, Vec2 pos, Vec2 size) {
    Image& img = UiFactory::Picture(parent, name, std::move(sprite), anchor, pos, size);
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

// A round button with an icon that grows while pressed.
Button& RoundButton(GameObject& parent, const char* name, const char* icon, Vec2 anchor, Vec2 pos, float size,
                    Ctl& ctl) {
    Button& b = UiFactory::ButtonWithImage(parent, name, kGameArt("roundButton"), anchor, pos, {size, size});
    Icon(b.gameObject(), "Icon", kGameArt(icon), {0.5f, 0.5f}, {0, 4}, {size * 0.6f, size * 0.6f});
    kit::BindPressRelease(b, ctl, &Ctl::OnPointerDown, &Ctl::OnPointerUp);
    return b;
}

// The price badge of a locked tile: a dark pill with a coin and the price; the pill's group fades
// the whole badge.
Label& PriceBadge(GameObject& tile) {
    Image& pill = UiFactory::Picture(tile, "Price", kArt("priceBadge"), {0.5f, 0}, {0, 40}, {170, 60});
    pill.border = kBadgeBorder;
    pill.raycastTarget = false;
    pill.gameObject().AddComponent<CanvasGroup>().Set(1, true, false);
    Icon(pill.gameObject(), "Coin", kGameArt("coinIcon"), {0, 0.5f}, {30, 0}, {44, 44});
    return Caption(pill.gameObject(), "Text", 36, {0.5f, 0.5f}, {18, 0}, {110, 50}, look::kCloud);
}

Image& Lock(GameObject& tile, Vec2 pos) { return Icon(tile, "Lock", kArt("lock"), {0.5f, 0.5f}, pos, {110, 110}); }

// One fact tile: the bulb and "Fact #3" once bought; the lock and the price before.
GameObject& FactTemplate(GameObject& panel) {
    Button& b = UiFactory::ButtonWithImage(panel, "FactButton", kArt("lockedButtonBackground"), {0.5f, 0.5f}, {0, 0},
                                           kFactCell);
    GameObject& tile = b.gameObject();
    tile.GetComponent<Image>()->border = kTileBorder;
    tile.AddComponent<PressScale>(1.1f);
    auto& script = tile.AddComponent<FactButtonScript>();
    script.bulpSmallImage = &Icon(tile, "Bulb", kArt("bulbSmall"), {0.5f, 0.5f}, {0, 28}, {120, 120});
    script.factNumber = &Caption(tile, "FactNumber", 40, {0.5f, 0}, {0, 44}, {190, 56}, look::kInk);
    script.lockImage = &Lock(tile, {0, 30});
    script.priceText = &PriceBadge(tile);
    tile.SetActive(false);
    return tile;
}

// One skin tile: its picture and name once bought, the lock and the price before; the ring shows
// while it is the skin worn.
GameObject& SkinTemplate(GameObject& panel) {
    Image& bg = UiFactory::Picture(panel, "SkinToggle", kArt("lockedButtonBackground"), {0.5f, 0.5f}, {0, 0},
                                   kSkinCell);
    bg.border = kTileBorder;
    GameObject& tile = bg.gameObject();
    tile.AddComponent<CanvasGroup>();
    Image& picture = Icon(tile, "Picture", nullptr, {0.5f, 0.5f}, {0, 30}, {250, 200});
    picture.gameObject().AddComponent<CanvasGroup>().Set(1, false, false);
    Label& name = Caption(tile, "Name", 40, {0.5f, 0}, {0, 44}, {260, 56}, look::kInk);
    Image& lock = Lock(tile, {0, 34});
    Label& price = PriceBadge(tile);
    Image& ring = UiFactory::Picture(tile, "Selected", kArt("selectedFrame"), {0.5f, 0.5f}, {0, 0}, kSkinCell);
    ring.gameObject().GetComponent<RectTransform>()->Stretch();
    ring.border = kTileBorder;
    ring.raycastTarget = false;
    Toggle& toggle = tile.AddComponent<Toggle>();
    toggle.graphic = &ring;
    toggle.SetIsOnWithoutNotify(false);
    auto& script = tile.AddComponent<SkinToggleScript>();
    script.skinImage = &picture;
    script.skinText = &name;
    script.lockImage = &lock;
    script.priceText = &price;
    tile.SetActive(false);
    return tile;
}

// A panel of the board: its title at the top left, its help button at the top right, and below them
// a vertical scroll view whose content lays its tiles out in as many columns as fit.
struct PanelParts {
    GameObject* panel;
    Label* title;
    ScrollRect* scroll;
};

PanelParts Panel(GameObject& board, const char* name, Vec2 cell, void (Ctl::*onHelp)(), Ctl& ctl) {
    GameObject& panel = UiFactory::Panel(board, name);
    panel.GetComponent<CanvasGroup>()->Set(0, false, false);
    Label& title = UiFactory::Text(panel, "TitleText", "", 60, {0, 1}, {50, -kPanelHeaderHeight / 2}, {480, 90},
                                   look::kInk);
    // Up to the board's middle less a margin, so the header's right half stays free on a narrow board.
    RectTransform& titleRect = *title.gameObject().GetComponent<RectTransform>();
    titleRect.SetAnchors({0, 1}, {kPanelTitleShare, 1});
    titleRect.SetPivot({0, 0.5f});
    titleRect.SetSizeDelta({-50, 90});
    titleRect.SetAnchoredPosition({50, -kPanelHeaderHeight / 2});
    title.align = TextAlign::Left;
    title.verticalAlign = TextVerticalAlign::Middle;
    title.bold = true;
    title.bestFit = true;
    title.minFontSize = 30;
    title.wrap = false;
    Button& help = RoundButton(panel, "HelpButton", "helpIcon", {1, 1}, {-80, -kPanelHeaderHeight / 2}, 100, ctl);
    kit::Bind(help.onClick, ctl, onHelp);
    ScrollRect& scroll = UiFactory::ScrollView(panel, "List", {0.5f, 0.5f}, {0, 0}, {100, 100}, false);
    scroll.gameObject().GetComponent<RectTransform>()->Stretch(24, 24, 24, kPanelHeaderHeight);
    scroll.movementType = ScrollMovement::Elastic;
    auto* grid = scroll.content->gameObject().GetComponent<LayoutGroup>();
    grid->kind = LayoutKind::Grid;
    grid->cellSize = cell;
    grid->spacing = {kCellSpacing, kCellSpacing};
    grid->padding = {20, 20, 24, 40};
    grid->childAlignment = {0.5f, 1};
    grid->fitHeight = true;
    auto& mirror = panel.AddComponent<HeaderMirror>();
    mirror.rects = {&titleRect, help.gameObject().GetComponent<RectTransform>()};
    mirror.grid = grid;
    return {&panel, &title, &scroll};
}

Toggle& Tab(GameObject& canvas, const char* name, SpritePtr icon, float x, ToggleGroup& group) {
    Toggle& t = UiFactory::ToggleWithImages(canvas, name, kArt("tab"), kArt("tabOn"), {0.5f, 1}, {x, kTabsY}, kTabSize,
                                            &group);
    t.gameObject().GetComponent<Image>()->border = kTabBorder;
    t.graphic->gameObject().GetComponent<Image>()->border = kTabBorder;
    Icon(t.gameObject(), "Icon", std::move(icon), {0.5f, 0.5f}, {0, 6}, {kTabSize.x * 0.6f, kTabSize.y * 0.8f});
    t.gameObject().AddComponent<PressScale>(1.1f);
    return t;
}

void BuildHelpPanel(GameObject& canvas, Ctl& ctl) {
    GameObject& help = UiFactory::Panel(canvas, "HelpPanel");
    help.GetComponent<CanvasGroup>()->Set(0, false, false);
    Image& dim = UiFactory::Picture(help, "Backdrop", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100}, look::kDim);
    dim.gameObject().GetComponent<RectTransform>()->Stretch(-400, -400, -400, -400);
    Image& card = UiFactory::Picture(help, "Card", kGameArt("card"), {0.5f, 0.5f}, {0, -20}, {940, 600});
    card.border = look::kCardBorder;
    ctl.helpBulbImage = &Icon(card.gameObject(), "Bulb", kArt("bulbBadge"), {0.5f, 1}, {0, 10}, {210, 210})
                             .gameObject();
    ctl.helpSkinImage = &Icon(card.gameObject(), "Skin", Sprites::Load("Shop Scene/Skin Previews/default_skin_key"),
                              {0.5f, 1}, {0, 0}, {300, 240})
                             .gameObject();
    Label& text = UiFactory::Text(card.gameObject(), "HelpText", "", 52, {0.5f, 0.5f}, {0, 10}, {820, 270}, look::kInk);
    text.align = TextAlign::Center;
    text.verticalAlign = TextVerticalAlign::Middle;
    text.bestFit = true;
    text.minFontSize = 26;
    ctl.helpText = &text;
    Button& ok = UiFactory::ButtonWithImage(card.gameObject(), "OkButton", kGameArt("buttonGreen"), {0.5f, 0}, {0, 100},
                                            {340, 130});
    ctl.helpOkButtonText = &Caption(ok.gameObject(), "Text", 54, {0.5f, 0.5f}, {0, 6}, {300, 110}, look::kCloud);
    kit::Bind(ok.onClick, ctl, &Ctl::OnHelpOkButtonTap);
    kit::BindPressRelease(ok, ctl, &Ctl::OnPointerDown, &Ctl::OnPointerUp);
    ctl.helpPanel = &help;
}

}  // namespace

ShopCanvasController& BuildShopCanvas(World& world, GameObject& mainCanvas, LevelChanger& levelChanger) {
    GameObject& canvas = UiFactory::Canvas(world, "ShopCanvas", Ctl::kSortingOrder);
    canvas.AddComponent<CanvasGroup>().Set(0, false, false);
    auto& ctl = canvas.AddComponent<Ctl>();
    ctl.mainCanvas = &mainCanvas;
    ctl.shopCanvas = &canvas;
    ctl.levelChanger = &levelChanger;

    // The sky covers the screen underneath and takes the touches that miss every control.
    Image& sky = UiFactory::Picture(canvas, "Background", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100}, look::kSky);
    sky.gameObject().GetComponent<RectTransform>()->Stretch(-400, -400, -400, -400);

    // --- Top row: back, title, balance -------------------------------------------------------------
    Button& back = RoundButton(canvas, "BackButton", "backIcon", {0, 1}, {110, kTopRowY}, 140, ctl);
    kit::Bind(back.onClick, ctl, &Ctl::OnBackButton);
    // The back key closes the help message when it is up, else the shop (the canvas is inactive
    // while the shop is closed, so the key then goes to the screen beneath).
    Handle<Ctl> shop = &ctl;
    auto& backKey = canvas.AddComponent<BackKeyHandler>();
    backKey.layer = Constants::kBackKeyLayerShop;
    backKey.onBack = [shop] {
        if (!shop) return false;
        const GameObject* help = shop->helpPanel.Get();
        const CanvasGroup* g = help ? help->GetComponent<CanvasGroup>() : nullptr;
        if (g && g->interactable)
            shop->OnHelpOkButtonTap();
        else
            shop->OnBackButton();
        return true;
    };
    Label* titleShadow = &Caption(canvas, "TitleShadow", 96, {0.5f, 1}, {0, kTopRowY - 8}, kTitleSize,
                                  look::kInk.WithAlpha(0.25f));
    Label& title = Caption(canvas, "TitleText", 96, {0.5f, 1}, {0, kTopRowY}, kTitleSize, look::kCloud);
    ctl.shopTitleText = &title;
    titleShadow->gameObject().AddComponent<TitleShadow>().of = &title;
    Image& pill = UiFactory::Picture(canvas, "Balance", kArt("priceBadge"), {1, 1}, {-180, kTopRowY}, {270, 100});
    pill.border = {50, 50, 50, 50};
    pill.raycastTarget = false;
    Icon(pill.gameObject(), "Coin", kGameArt("coinIcon"), {0, 0.5f}, {48, 0}, {76, 76});
    Label& balance = Caption(pill.gameObject(), "Text", 54, {0.5f, 0.5f}, {35, 0}, {170, 80}, look::kCloud);
    balance.gameObject().AddComponent<ShopBalanceText>();

    // --- Tabs --------------------------------------------------------------------------------------
    auto& tabs = canvas.AddComponent<ToggleGroup>();
    Toggle& factsTab = Tab(canvas, "FactsToggle", kArt("bulbSmall"), -kTabSize.x * 0.5f - 16, tabs);
    Toggle& skinsTab = Tab(canvas, "SkinsToggle", Sprites::Load("Shop Scene/Skin Previews/default_skin_key"),
                           kTabSize.x * 0.5f + 16, tabs);
    factsTab.SetIsOnWithoutNotify(true);
    ctl.didYouKnowToggle = &factsTab;
    kit::Bind(factsTab.onValueChanged, ctl, &Ctl::OnDidYouKnowToggle);
    kit::Bind(skinsTab.onValueChanged, ctl, &Ctl::OnSkinsToggle);
    auto& topRow = canvas.AddComponent<HeaderMirror>();
    for (GameObject* go : {&back.gameObject(), &pill.gameObject(), &factsTab.gameObject(), &skinsTab.gameObject()})
        topRow.rects.push_back(go->GetComponent<RectTransform>());
    topRow.facing.push_back(back.gameObject().Find("Icon"));

    // --- The board and its two panels -----------------------------------------------------------
    Image& board = UiFactory::Picture(canvas, "Board", kGameArt("card"), {0.5f, 0.5f}, {0, 0}, {100, 100});
    board.border = look::kCardBorder;
    board.gameObject().GetComponent<RectTransform>()->Stretch(kBoardSide, kBoardBottom, kBoardSide, kBoardTop);

    DidYouKnowMessageController& message = DidYouKnowMessageController::AddToCanvas(canvas);

    PanelParts facts = Panel(board.gameObject(), "DidYouKnowPanel", kFactCell, &Ctl::OnFactHelpButtonTap, ctl);
    auto& factsCtl = facts.panel->AddComponent<DidYouKnowPanelController>();
    factsCtl.factButton = &FactTemplate(*facts.panel);
    factsCtl.didyouknowMessagePanel = &message.gameObject();
    factsCtl.content = &facts.scroll->content->gameObject();
    factsCtl.scrollRect = facts.scroll;
    factsCtl.titleText = facts.title;
    ctl.didYouKnowPanel = facts.panel;

    PanelParts skins = Panel(board.gameObject(), "SkinsPanel", kSkinCell, &Ctl::OnSkinsHelpButtonTap, ctl);
    auto& skinsCtl = skins.panel->AddComponent<SkinsPanelController>();
    skinsCtl.skinToggleGO = &SkinTemplate(*skins.panel);
    skinsCtl.content = &skins.scroll->content->gameObject();
    skinsCtl.scrollRect = skins.scroll;
    skinsCtl.titleText = skins.title;
    skinsCtl.skinToggleGroup = &skins.scroll->content->gameObject().AddComponent<ToggleGroup>();
    Toggle& random = UiFactory::ToggleWithImages(*skins.panel, "RandomSkinToggle", kArt("checkbox"), kArt("checkmark"),
                                                 {1, 1}, {-190, -kPanelHeaderHeight / 2}, {84, 84});
    random.gameObject().AddComponent<PressScale>(1.1f);
    Label& randomText = UiFactory::Text(random.gameObject(), "Text", "", 44, {0, 0.5f}, {-20, 0}, {280, 80},
                                        look::kInk);
    randomText.gameObject().GetComponent<RectTransform>()->SetPivot({1, 0.5f});
    randomText.align = TextAlign::Right;
    randomText.verticalAlign = TextVerticalAlign::Middle;
    randomText.bestFit = true;
    randomText.minFontSize = 24;
    randomText.wrap = false;
    randomText.raycastTarget = true;  // the caption is part of the toggle's target
    skinsCtl.randomSkinToggle = &random.gameObject();
    skinsCtl.randomSkinToggleText = &randomText;
    kit::Bind(random.onValueChanged, skinsCtl, &SkinsPanelController::OnRandomSkinToggle);
    auto* mirror = skins.panel->GetComponent<HeaderMirror>();
    mirror->rects.push_back(random.gameObject().GetComponent<RectTransform>());
    mirror->rects.push_back(randomText.gameObject().GetComponent<RectTransform>());
    ctl.skinsPanel = skins.panel;

    // Above everything of the shop: the help message, then the fact.
    BuildHelpPanel(canvas, ctl);
    message.gameObject().SetAsLastSibling();
    return ctl;
}

}  // namespace rovanta
