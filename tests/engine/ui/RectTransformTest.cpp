#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace rv {
namespace {

using test::UiTest;

void ExpectNear(Vec2 a, Vec2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST(CanvasScaler, ScaleFactorBlendsWidthAndHeightMatching) {
    struct Case {
        float w, h, match, factor;
    };
    const Case cases[] = {
        {1920, 1080, 0.5f, 1},          // the layout's own size
        {3840, 2160, 0.5f, 2},          // twice as large either way
        {1280, 720, 0.5f, 2.0f / 3},    // the default window
        {2400, 1080, 1, 1},             // a wide phone matched on height keeps the layout's height
        {2400, 1080, 0, 1.25f},         // matched on width it keeps the width
        {2400, 1080, 0.5f, 1.118034f},  // half way, geometrically: sqrt(1.25)
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Canvas::ScaleFactorFor(c.w, c.h, {1920, 1080}, c.match), c.factor, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
}

class RectLayout : public UiTest {};

TEST_F(RectLayout, AnchorsPivotAndSizeGiveScreenCorners) {
    Screen::SetSize(1280, 720);  // 2/3 pixel per canvas unit
    GameObject& canvas = UiFactory::Canvas(*world, "Canvas");
    EXPECT_NEAR(canvas.GetComponent<Canvas>()->Size().x, 1920, 0.01f);
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        Rect screen;  // expected pixels
    };
    const Case cases[] = {
        // A 300 x 150 box at the centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}, {540, 310, 200, 100}},
        // Top-right corner, pivot at its own top-right, 30 units in from both edges.
        {{1, 1}, {1, 1}, {1, 1}, {-30, -30}, {150, 150}, {1160, 600, 100, 100}},
        // Stretched across the bottom quarter with 60 units of inset on each side.
        {{0, 0}, {1, 0.25f}, {0.5f, 0.5f}, {0, 0}, {-120, 0}, {40, 0, 1200, 180}},
    };
    for (const Case& c : cases) {
        GameObject& go = world->CreateObject("Box", &canvas);
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.pos);
        const Rect r = rt.ScreenRect();
        EXPECT_NEAR(r.x, c.screen.x, 0.05f);
        EXPECT_NEAR(r.y, c.screen.y, 0.05f);
        EXPECT_NEAR(r.w, c.screen.w, 0.05f);
        EXPECT_NEAR(r.h, c.screen.h, 0.05f);
    }
}

TEST_F(RectLayout, ChildrenInheritRotationAndScaleAndHitTestingFollows) {
    GameObject& canvas = UiFactory::Canvas(*world, "Canvas");
    GameObject& parent = UiFactory::Rect(canvas, "Parent", {0.5f, 0.5f}, {0, 0}, {400, 400});
    parent.transform().SetLocalRotation(45);
    parent.transform().SetLocalScale({2, 2, 1});
    GameObject& child = UiFactory::Rect(parent, "Child", {0.5f, 0.5f}, {50, 0}, {100, 20});
    auto* rt = child.GetComponent<RectTransform>();
    // The child's pivot: 50 units right of the centre, doubled and turned 45 degrees.
    ExpectNear(rt->ScreenPosition(), Vec2{960 + 100 * 0.70710678f, 540 + 100 * 0.70710678f});
    EXPECT_TRUE(rt->ContainsScreenPoint(rt->ScreenPosition()));
    // A point on the unrotated box's far corner lies outside the turned one.
    EXPECT_FALSE(rt->ContainsScreenPoint({960 + 200, 540 + 20}));
    // Along the turned long axis it is inside, 90 pixels out from the pivot (45 units, doubled).
    EXPECT_TRUE(rt->ContainsScreenPoint(rt->ScreenPosition() + Vec2{0.70710678f, 0.70710678f} * 90));
    EXPECT_FALSE(rt->ContainsScreenPoint(rt->ScreenPosition() + Vec2{0.70710678f, 0.70710678f} * 110));
    // Flattened to nothing it covers nothing.
    child.transform().SetLocalScale({1, 0, 1});
    EXPECT_FALSE(rt->ContainsScreenPoint(rt->ScreenPosition()));
}

TEST_F(RectLayout, AnchoredPositionsSurviveAResizeOfTheScreen) {
    Screen::SetSize(1920, 1080);
    GameObject& canvas = UiFactory::Canvas(*world, "Canvas", 0, 1);  // keep the height
    GameObject& corner = UiFactory::Rect(canvas, "Corner", {1, 0}, {-100, 100}, {80, 80});
    auto* rt = corner.GetComponent<RectTransform>();
    ExpectNear(rt->ScreenPosition(), {1820, 100});
    // A wider phone: the canvas grows sideways and the corner follows the right edge.
    Screen::SetSize(2400, 1080);
    UiEventSystem::RefreshLayout();
    ExpectNear(rt->anchoredPosition(), {-100, 100});
    ExpectNear(rt->ScreenPosition(), {2300, 100});
    // A stretched panel follows the size.
    GameObject& bar = world->CreateObject("Bar", &canvas);
    bar.AddComponent<RectTransform>().Stretch(10, 0, 10, 980);
    EXPECT_NEAR(bar.GetComponent<RectTransform>()->ScreenRect().w, 2380, 0.05f);
    Screen::SetSize(1920, 1080);
    UiEventSystem::RefreshLayout();
    EXPECT_NEAR(bar.GetComponent<RectTransform>()->ScreenRect().w, 1900, 0.05f);
    EXPECT_NEAR(bar.GetComponent<RectTransform>()->ScreenRect().y, 0, 0.05f);
    EXPECT_NEAR(bar.GetComponent<RectTransform>()->ScreenRect().h, 100, 0.05f);
}

TEST_F(RectLayout, ReparentingKeepsTheScreenPosition) {
    GameObject& canvas = UiFactory::Canvas(*world, "Canvas");
    GameObject& a = UiFactory::Rect(canvas, "A", {0, 0}, {300, 300}, {200, 200});
    GameObject& coin = UiFactory::Rect(a, "Coin", {1, 1}, {0, 0}, {50, 50});
    const Vec2 before = coin.GetComponent<RectTransform>()->ScreenPosition();
    coin.SetParent(&canvas, true);
    UiEventSystem::RefreshLayout();
    ExpectNear(coin.GetComponent<RectTransform>()->ScreenPosition(), before);
}

TEST_F(RectLayout, TheLayoutIsRedoneAfterAChangeAndOnlyThen) {
    GameObject& canvas = UiFactory::Canvas(*world, "Canvas");
    GameObject& row = UiFactory::Rect(canvas, "Row", {0, 1}, {0, 0}, {100, 200}, {0, 1});
    auto& lg = row.AddComponent<LayoutGroup>();
    lg.kind = LayoutKind::Horizontal;
    lg.spacing = {10, 0};
    lg.fitWidth = true;
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 3; ++i) tiles.push_back(&UiFactory::Rect(row, "Tile", {0.5f, 0.5f}, {0, 0}, {100, 100}));
    UiEventSystem::RefreshLayout();
    auto left = [&](int i) { return tiles[size_t(i)]->GetComponent<RectTransform>()->ScreenRect().x; };
    auto width = [&] { return row.GetComponent<RectTransform>()->size().x; };
    ASSERT_NEAR(left(2), 220, 0.05f);
    ASSERT_NEAR(width(), 320, 0.05f);

    // Nothing changed: the layout is not redone, so a tile that a tween lifts stays lifted.
    Transform& lifted = tiles[1]->transform();
    lifted.SetLocalPosition(lifted.localPosition() + Vec3{0, 30, 0});
    const Vec3 liftedAt = lifted.localPosition();
    UiEventSystem::RefreshLayout();
    EXPECT_EQ(lifted.localPosition(), liftedAt);

    // Each change lays the row out again.
    struct Case {
        const char* what;
        std::function<void()> change;
        float thirdLeft, rowWidth;
    };
    const Case cases[] = {
        {"a tile grows",
         [&] {
             tiles[0]->GetComponent<RectTransform>()->SetSizeDelta({150, 100});
         },
         270, 370},
        {"the spacing",
         [&] {
             lg.spacing = {20, 0};
         },
         290, 390},
        {"a tile hides", [&] { tiles[1]->SetActive(false); }, 170, 270},
        {"a tile shows again", [&] { tiles[1]->SetActive(true); }, 290, 390},
        {"a tile moves first", [&] { tiles[2]->SetSiblingIndex(0); }, 0, 390},
        {"a new tile",
         [&] {
             tiles.push_back(&UiFactory::Rect(row, "Tile", {0.5f, 0.5f}, {0, 0}, {100, 100}));
         },
         0, 510},
        {"a tile leaves for the canvas", [&] { tiles[3]->SetParent(&canvas, true); }, 0, 390},
        {"a tile moved from outside",
         [&] {
             tiles[1]->GetComponent<RectTransform>()->SetAnchoredPosition({500, 500});
         },
         0, 390},
    };
    for (const Case& c : cases) {
        c.change();
        UiEventSystem::RefreshLayout();
        EXPECT_NEAR(left(2), c.thirdLeft, 0.05f) << c.what;
        EXPECT_NEAR(width(), c.rowWidth, 0.05f) << c.what;
        EXPECT_NEAR(tiles[1]->GetComponent<RectTransform>()->ScreenRect().y, 1080 - 100, 0.05f) << c.what;
    }
}

TEST_F(RectLayout, LayoutGroupsPlaceChildrenAndFitTheirContent) {
    GameObject& canvas = UiFactory::Canvas(*world, "Canvas");
    GameObject& row = UiFactory::Rect(canvas, "Row", {0, 1}, {0, 0}, {100, 200}, {0, 1});
    auto& lg = row.AddComponent<LayoutGroup>();
    lg.kind = LayoutKind::Horizontal;
    lg.spacing = {10, 0};
    lg.padding = {20, 20, 5, 5};
    lg.childAlignment = {0, 0.5f};
    lg.fitWidth = true;
    for (int i = 0; i < 3; ++i) UiFactory::Rect(row, "Tile", {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject& hidden = UiFactory::Rect(row, "Hidden", {0.5f, 0.5f}, {0, 0}, {100, 100});
    hidden.SetActive(false);  // inactive children take no place
    UiEventSystem::RefreshLayout();
    // 20 + 3 x 100 + 2 x 10 + 20.
    EXPECT_NEAR(row.GetComponent<RectTransform>()->size().x, 360, 0.01f);
    for (int i = 0; i < 3; ++i) {
        const Rect r = row.children()[size_t(i)]->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_NEAR(r.x, 20 + 110 * float(i), 0.05f);
        EXPECT_NEAR(r.y, 1080 - 150, 0.05f);  // centred in the 200-unit-high row at the top
    }
}

}  // namespace
}  // namespace rv
