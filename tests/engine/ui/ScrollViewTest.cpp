#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace rv {
namespace {

// A horizontal shop list: a 1000 x 300 window at the centre (x 460..1460) with ten 200-wide tiles,
// 20 apart and 20 in from the ends: 20 + 10 x 200 + 9 x 20 + 20 = 2220 units of content.
class ScrollView : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &UiFactory::Canvas(*world, "Canvas");
        scroll = &UiFactory::ScrollView(*canvas, "Skins", {0.5f, 0.5f}, {0, 0}, {1000, 300}, true, Color::White());
        GameObject& content = scroll->content->gameObject();
        auto* lg = content.GetComponent<LayoutGroup>();
        lg->spacing = {20, 0};
        lg->padding = {20, 20, 0, 0};
        for (int i = 0; i < 10; ++i) {
            Button& b = UiFactory::ButtonWithImage(content, "Tile", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200});
            b.onClick.AddListener([this, i] { clicked = i; });
            b.onRelease.AddListener([this] { ++releases; });
        }
        Frame();
    }
    float ContentWidth() const { return scroll->content->size().x; }
    GameObject* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    int clicked = -1;
    int releases = 0;
};

TEST_F(ScrollView, ContentFitsItsTilesAndStartsAtTheLeft) {
    EXPECT_NEAR(ContentWidth(), 2220, 0.01f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4f);
    // The first tile sits 20 units in from the window's left edge.
    const Rect first = scroll->content->gameObject().children()[0]->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(first.x, 480, 0.05f);
}

TEST_F(ScrollView, NormalizedPositionMovesTheContent) {
    scroll->SetNormalizedPosition({1, 0});
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4f);
    // The right end of the content meets the window's right edge.
    EXPECT_NEAR(scroll->content->ScreenRect().x + 2220, 1460, 0.05f);
    scroll->SetNormalizedPosition({0.5f, 0});
    EXPECT_NEAR(scroll->content->ScreenRect().x, 460 - 0.5f * (2220 - 1000), 0.05f);
    scroll->SetNormalizedPosition({3, 0});  // clamped
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4f);
}

TEST_F(ScrollView, NormalizedPositionSetRightAfterAddingTilesCountsThem) {
    GameObject& content = scroll->content->gameObject();
    for (int i = 0; i < 5; ++i) UiFactory::ButtonWithImage(content, "More", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200});
    scroll->SetNormalizedPosition({1, 0});
    Frame();
    EXPECT_NEAR(ContentWidth(), 2220 + 5 * 220, 0.01f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4f);
}

TEST_F(ScrollView, TapOnATileClicksIt) {
    Tap({580, 540});  // the first tile's centre
    EXPECT_EQ(clicked, 0);
    // A wobble smaller than the drag threshold is still a tap.
    clicked = -1;
    Drag({800, 540}, {806, 543}, 3);
    EXPECT_EQ(clicked, 1);
}

TEST_F(ScrollView, ADragBegunOnATileScrollsInsteadOfClicking) {
    Down({580, 540});
    EXPECT_EQ(releases, 0);
    MoveTo({560, 540});
    // Past the threshold the scroll view takes over: the tile lets go at once.
    EXPECT_EQ(releases, 1);
    MoveTo({380, 542});
    MoveTo({180, 545});
    // Dragged 400 pixels left from where the drag began: the content followed, minus the threshold's step.
    const float moved = 460 - scroll->content->ScreenRect().x;
    EXPECT_NEAR(moved, 380, 0.5f);
    EXPECT_NEAR(scroll->content->ScreenRect().y, 390, 0.05f);  // a horizontal list keeps its height
    Up({180, 545});
    EXPECT_EQ(clicked, -1);
    EXPECT_EQ(releases, 1);
    EXPECT_GT(scroll->normalizedPosition().x, 0.3f);
    // It coasts on after the finger lifts, slowing down, and never past its end.
    const float atLift = scroll->normalizedPosition().x;
    EXPECT_LT(scroll->velocity().x, 0);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_GT(scroll->normalizedPosition().x, atLift);
    EXPECT_LE(scroll->normalizedPosition().x, 1.0001f);
    EXPECT_EQ(scroll->velocity().x, 0);
}

TEST_F(ScrollView, ElasticContentSpringsBackAfterOverdrag) {
    Drag({700, 540}, {1100, 540}, 8);  // pulling the left end into the window
    EXPECT_GT(scroll->content->ScreenRect().x, 460);
    EXPECT_LT(scroll->content->ScreenRect().x, 460 + 400);  // follows less than the finger
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(scroll->content->ScreenRect().x, 460, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-3f);
}

TEST_F(ScrollView, ClampedContentNeverLeavesItsBoundsAndAPressStopsCoasting) {
    scroll->movementType = ScrollMovement::Clamped;
    Drag({700, 540}, {1100, 540}, 8);
    EXPECT_NEAR(scroll->content->ScreenRect().x, 460, 0.05f);
    // A quick fling left, then a press that holds it.
    Drag({1300, 540}, {700, 540}, 3);
    Frame();
    EXPECT_NE(scroll->velocity().x, 0);
    Down({1000, 540});
    EXPECT_EQ(scroll->velocity().x, 0);
    const float held = scroll->normalizedPosition().x;
    Frame();
    Frame();
    EXPECT_NEAR(scroll->normalizedPosition().x, held, 1e-4f);
    Up({1000, 540});
}

TEST_F(ScrollView, TilesOutsideTheWindowTakeNoTouches) {
    // The eighth tile lies beyond the window's right edge (x 1460) until the list is scrolled.
    const Rect eighth = scroll->content->gameObject().children()[7]->GetComponent<RectTransform>()->ScreenRect();
    ASSERT_GT(eighth.x, 1460);
    Tap(eighth.Center());
    EXPECT_EQ(clicked, -1);
}

TEST_F(ScrollView, ScrollsOnRealTimeDuringAPause) {
    Time::SetTimeScale(0);
    Drag({1300, 540}, {700, 540}, 3);
    const float atLift = scroll->normalizedPosition().x;
    Frame();
    Frame();
    EXPECT_GT(scroll->normalizedPosition().x, atLift);
}

TEST_F(ScrollView, TheMouseWheelOverTheListScrollsItWithinItsBounds) {
    auto wheel = [&](Vec2 at, Vec2 notches) {
        Frame([&] {
            Input::MouseMove(at);
            Input::MouseWheel(notches);
        });
    };
    // Turned towards the player over a tile: the list shows more of its right end, one notch a step.
    wheel({700, 540}, {0, -1});
    EXPECT_NEAR(scroll->content->ScreenRect().x, 460 - scroll->scrollSensitivity, 0.05f);
    EXPECT_EQ(clicked, -1);
    // Far past the end it stops at the end, and back past the start at the start.
    wheel({700, 540}, {0, -100});
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-4f);
    wheel({700, 540}, {0, 100});
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4f);
    // Outside the window the wheel does nothing.
    wheel({100, 100}, {0, -1});
    EXPECT_NEAR(scroll->normalizedPosition().x, 0, 1e-4f);
}

}  // namespace
}  // namespace rv
