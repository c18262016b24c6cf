#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace rv {
namespace {

// A canvas with a 400 x 200 button in the middle of the screen (at 960, 540), logging its events.
class TouchRouting : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &UiFactory::Canvas(*world, "Canvas");
        button = &UiFactory::ButtonWithImage(*canvas, "Button", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
        Log(*button, "button");
    }
    void Log(Button& b, std::string name) {
        b.onPress.AddListener([this, name] { log.push_back(name + ":press"); });
        b.onRelease.AddListener([this, name] { log.push_back(name + ":release"); });
        b.onClick.AddListener([this, name] { log.push_back(name + ":click"); });
    }
    /// A full-screen panel over the button, with a group and an image that catches touches.
    GameObject& Modal(float alpha, bool interactable, bool blocks) {
        GameObject& panel = UiFactory::Panel(*canvas, "Modal");
        panel.AddComponent<Image>(nullptr, Color::Black().WithAlpha(0.5f));
        panel.GetComponent<CanvasGroup>()->Set(alpha, interactable, blocks);
        return panel;
    }
    const Vec2 kCentre{960, 540};
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(TouchRouting, TapPressesReleasesAndClicks) {
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"button:press", "button:release", "button:click"}));
    log.clear();
    Tap({100, 100});  // beside it
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(UiEventSystem::IsOverUi(kCentre));
    EXPECT_FALSE(UiEventSystem::IsOverUi({100, 100}));
}

TEST_F(TouchRouting, GroupSettingsDecideWhoTakesTheTouchNeverOpacity) {
    struct Case {
        const char* what;
        float alpha;
        bool interactable, blocks;
        bool buttonClicked;
    };
    const Case cases[] = {
        // A modal faded out to nothing but still set to take touches takes them.
        {"invisible modal that blocks", 0, true, true, false},
        {"shown modal", 1, true, true, false},
        {"non-interactable modal that blocks", 0, false, true, false},
        // A hidden panel (0, false, false) lets touches through to what lies beneath.
        {"hidden panel", 0, false, false, true},
        {"visible panel that blocks nothing", 1, true, false, true},
    };
    for (const Case& c : cases) {
        GameObject& modal = Modal(c.alpha, c.interactable, c.blocks);
        log.clear();
        Tap(kCentre);
        EXPECT_EQ(!log.empty() && log.back() == "button:click", c.buttonClicked) << c.what;
        world->Destroy(modal);
        Frame();
    }
}

TEST_F(TouchRouting, ModalTakesTouchesFromTheStartOfItsShowing) {
    GameObject& modal = Modal(0, false, false);
    auto& modalButton = UiFactory::ButtonWithImage(modal, "Ok", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    Log(modalButton, "ok");
    Tap(kCentre);
    EXPECT_EQ(log.back(), "button:click");
    // Shown: set to take touches while still at opacity 0 (its fade has not begun).
    modal.GetComponent<CanvasGroup>()->Set(0, true, true);
    log.clear();
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"ok:press", "ok:release", "ok:click"}));
    // Dismissed: stops taking touches at once, though still fully opaque.
    modal.GetComponent<CanvasGroup>()->Set(1, false, false);
    log.clear();
    Tap(kCentre);
    EXPECT_EQ(log.back(), "button:click");
}

TEST_F(TouchRouting, NonInteractableControlsGetNoClickButStillCoverWhatIsBeneath) {
    // A second button exactly under the first.
    auto& under = UiFactory::ButtonWithImage(*canvas, "Under", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    under.gameObject().SetSiblingIndex(0);
    Log(under, "under");
    button->interactable = false;
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    // A group above that is not interactable has the same effect.
    button->interactable = true;
    button->gameObject().GetComponent<CanvasGroup>()->interactable = false;
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    // A button whose image does not catch touches lets them through.
    button->gameObject().GetComponent<Image>()->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"under:press", "under:release", "under:click"}));
}

TEST_F(TouchRouting, LabelsLetTouchesThroughUnlessAskedToCatchThem) {
    Label& caption = UiFactory::Text(button->gameObject(), "Caption", "OK", 40, {0.5f, 0.5f}, {0, 0}, {400, 200});
    Tap(kCentre);
    EXPECT_EQ(log.back(), "button:click");  // the label is the button's child: the press goes up to it
    GameObject& other = UiFactory::Rect(*canvas, "Tip", {0.5f, 0.5f}, {0, 0}, {400, 200});
    Label& tip = other.AddComponent<Label>("tip", 40);
    log.clear();
    Tap(kCentre);
    EXPECT_EQ(log.back(), "button:click");
    tip.raycastTarget = true;
    log.clear();
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    (void)caption;
}

TEST_F(TouchRouting, CanvasesAnswerInSortOrderWithTheOverlayOnTop) {
    GameObject& high = UiFactory::Canvas(*world, "High", 5);
    auto& highButton = UiFactory::ButtonWithImage(high, "B", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    Log(highButton, "high");
    Tap(kCentre);
    EXPECT_EQ(log.back(), "high:click");
    GameObject& fade = UiFactory::Canvas(*world, "Fade", -50, 0.5f, true);
    auto& overlay = fade.AddComponent<Image>(nullptr, Color::Black().WithAlpha(0));
    log.clear();
    Tap(kCentre);
    EXPECT_TRUE(log.empty());  // the transparent overlay catches touches until told to stop
    overlay.raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(log.back(), "high:click");
    // A canvas whose object is switched off takes nothing.
    high.SetActive(false);
    log.clear();
    Tap(kCentre);
    EXPECT_EQ(log.back(), "button:click");
}

TEST_F(TouchRouting, PressAndReleaseStayWithTheElementWhenThePointerLeaves) {
    Down(kCentre);
    MoveTo({1500, 900});  // off the button
    Up({1500, 900});
    EXPECT_EQ(log, (std::vector<std::string>{"button:press", "button:release"}));
    // Away and back again: released over it, so it clicks.
    log.clear();
    Down(kCentre);
    MoveTo({1500, 900});
    MoveTo(kCentre + Vec2{50, 0});
    Up(kCentre + Vec2{50, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"button:press", "button:release", "button:click"}));
    // Pressed beside it and released over it: nothing.
    log.clear();
    Down({100, 100});
    MoveTo(kCentre);
    Up(kCentre);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchRouting, TwoFingersPressTwoButtons) {
    auto& left = UiFactory::ButtonWithImage(*canvas, "Left", nullptr, {0, 0.5f}, {200, 0}, {200, 200});
    Log(left, "left");
    Frame([&] {
        Input::FingerDown(0, kCentre);
        Input::FingerDown(1, {200, 540});
    });
    Up({200, 540}, 1);
    Up(kCentre, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"button:press", "left:press", "left:release", "left:click",
                                             "button:release", "button:click"}));
}

TEST_F(TouchRouting, TheMouseIsAPointerOnTheDesktopButNotTwiceAsFingerZero) {
    Frame([&] { Input::MouseButton(0, true, kCentre); });
    Frame([&] { Input::MouseButton(0, false, kCentre); });
    EXPECT_EQ(log, (std::vector<std::string>{"button:press", "button:release", "button:click"}));
    log.clear();
    Input::SetMouseAsTouch(true);  // the mouse now arrives as finger 0 as well
    Frame([&] { Input::MouseButton(0, true, kCentre); });
    Frame([&] { Input::MouseButton(0, false, kCentre); });
    EXPECT_EQ(log, (std::vector<std::string>{"button:press", "button:release", "button:click"}));
}

TEST_F(TouchRouting, PointerEventsReportWhateverTheInteractableFlags) {
    GameObject& tile = UiFactory::Rect(*canvas, "Tile", {0, 0}, {300, 300}, {200, 200});
    tile.AddComponent<Image>();
    auto& pe = tile.AddComponent<PointerEvents>();
    auto& group = tile.AddComponent<CanvasGroup>();
    group.interactable = false;
    int downs = 0, ups = 0, clicks = 0;
    pe.onDown.AddListener([&](PointerEventData&) { ++downs; });
    pe.onUp.AddListener([&](PointerEventData& e) { ups += e.dragging ? 100 : 1; });
    pe.onClick.AddListener([&](PointerEventData&) { ++clicks; });
    Tap({300, 300});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(TouchRouting, AHandlerThatDestroysItsOwnObjectIsSafe) {
    button->onClick.AddListener([this] { world->Destroy(button->gameObject()); });
    Tap(kCentre);
    Frame();
    EXPECT_EQ(world->Find("Canvas/Button"), nullptr);
    Tap(kCentre);  // nothing left to take it
}

}  // namespace
}  // namespace rv
