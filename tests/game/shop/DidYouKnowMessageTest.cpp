// The did-you-know message panel as the shop and the gift scene use it, played through the input
// layer: it pops in with its fact, its button closes it (or leaves for the remembered scene), and its
// face goes down while pressed.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/BackKey.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Constants.h"
#include "game/core/FactModel.h"
#include "game/shop/DidYouKnowMessageController.h"
#include "game/widgets/ScreenLook.h"
#include "tests/game/menus/ScreenTest.h"

namespace rovanta {
namespace {

using namespace rv;

// Back-key presses that reached the screen under the message (the shop, in the game).
int screenBackKeys = 0;

// Both scene names registered in SetUp build this same scene, so a test that leaves one for the
// other can tell them apart just by the active scene's name. The handler on the canvas stands on
// the shop's layer and returns true, which consumes the press; a press taken by the message leaves
// the counter as it was.
void BuildScreen(World& w) {
    MusicBox::AddToScene(w);
    GameObject& canvas = UiFactory::Canvas(w, "Screen", 10);
    canvas.AddComponent<CanvasGroup>();
    auto& below = canvas.AddComponent<BackKeyHandler>();
    below.layer = Constants::kBackKeyLayerShop;
    below.onBack = [] {
        ++screenBackKeys;
        return true;
    };
    DidYouKnowMessageController::AddToCanvas(canvas);
}

class DidYouKnowMessage : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        world->RegisterScene("ScreenA", &BuildScreen);
        world->RegisterScene(Constants::MainScene, &BuildScreen);
        world->LoadSceneNow("ScreenA");
        Frames(2);
        // The counter lives outside the fixture and keeps its value from one test to the next, so
        // it goes back to zero before a test counts presses.
        screenBackKeys = 0;
    }
    void PressBack() {
        Feed([] { Input::KeyDown(Key::Escape); });
        Feed([] { Input::KeyUp(Key::Escape); });
    }
    // Looks the panel up afresh at each call instead of keeping a reference, since loading a scene
    // replaces the object. The result is dereferenced unchecked, so the panel must exist in the
    // active scene.
    DidYouKnowMessageController& Message() {
        return *Object("Screen/DidYouKnowMessagePanel").GetComponent<DidYouKnowMessageController>();
    }
    static constexpr const char* kPanel = "Screen/DidYouKnowMessagePanel";
    static constexpr const char* kButton = "Screen/DidYouKnowMessagePanel/Card/OkButton";
};

TEST_F(DidYouKnowMessage, PopsInWithItsFactAndClosesOnItsButton) {
    EXPECT_FLOAT_EQ(AlphaOf(kPanel), 0);
    // Alpha 0 alone would leave an unseen panel that still swallows the taps meant for the screen
    // under it.
    EXPECT_FALSE(Object(kPanel).GetComponent<CanvasGroup>()->blocksRaycasts);
    EXPECT_EQ(TextOf("Screen/DidYouKnowMessagePanel/Card/OkButton/Face/Text"), "OK");

    Message().ShowWithMessage("Ice floats.");
    // The flag turns true within the call, before the pop-in has played; alpha and scale reach 1
    // only during the wait that follows.
    EXPECT_TRUE(Message().isShowing);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(AlphaOf(kPanel), 1);
    EXPECT_FLOAT_EQ(ScaleOf(kPanel), 1);
    EXPECT_EQ(TextOf("Screen/DidYouKnowMessagePanel/Card/Text"), "Ice floats.");
    EXPECT_EQ(TextOf("Screen/DidYouKnowMessagePanel/Card/OkButton/Face/Text"), "Got it!");

    TapOn(kButton);
    EXPECT_FALSE(Message().isShowing);
    // Touches are refused from the moment of closing, while the fade-out still has to run.
    EXPECT_FALSE(Object(kPanel).GetComponent<CanvasGroup>()->interactable);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(AlphaOf(kPanel), 0);
    EXPECT_EQ(world->ActiveSceneName(), "ScreenA");
}

TEST_F(DidYouKnowMessage, InTheGiftSceneItsButtonLeavesForTheRememberedScene) {
    Utilities::UpdatePreviousSceneName(Constants::MainScene);
    // Leaving needs both the remembered name and this flag. With the flag unset, as in the test
    // above, the same button just closes the panel and the scene stays.
    Message().goPreviouseSceneOnTap = true;
    Message().ShowWithMessage("Ice floats.");
    Seconds(0.3f);
    TapOn(kButton);
    Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
}

TEST_F(DidYouKnowMessage, EscClosesTheFactAloneOrLeavesAsItsButtonWouldAndIsNotTakenWhileItIsDown) {
    PressBack();  // nothing up: the screen under it answers
    EXPECT_EQ(screenBackKeys, 1);
    Message().ShowWithMessage("Ice floats.");
    Seconds(0.3f);
    PressBack();
    EXPECT_FALSE(Message().isShowing);
    EXPECT_EQ(screenBackKeys, 1);  // the shop under the fact stays open
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(AlphaOf(kPanel), 0);

    Utilities::UpdatePreviousSceneName(Constants::MainScene);
    Message().goPreviouseSceneOnTap = true;
    Message().ShowWithMessage("Ice floats.");
    Seconds(0.3f);
    PressBack();
    Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
}

TEST_F(DidYouKnowMessage, ItsFaceGoesDownWhilePressedAndBackUpOnRelease) {
    Message().ShowWithMessage("Ice floats.");
    Seconds(0.3f);
    GameObject& face = Object("Screen/DidYouKnowMessagePanel/Card/OkButton/Face");
    // The resting height is read after the pop-in has ended, because the height after release is
    // compared with it.
    const float up = face.transform().localPosition().y;
    // If the face rested at 0, the pressed check below would pass without any movement.
    EXPECT_GT(up, 0);
    const Vec2 at = Centre(kButton);
    Feed([&] { Input::FingerDown(0, at); });
    Seconds(0.15f);
    EXPECT_NEAR(face.transform().localPosition().y, 0, 1e-3);
    Feed([&] { Input::FingerUp(0, at); });
    Seconds(0.15f);
    EXPECT_NEAR(face.transform().localPosition().y, up, 1e-3);
}

// Lays out the facts in the listed languages on three screen shapes and compares the drawn size
// with the card. The failure text names the language, the fact and the screen, since one test
// covers all the combinations.
TEST_F(DidYouKnowMessage, EveryFactFitsItsCardInEveryLanguageOnLandscapeAndPortrait) {
    const std::vector<FactModel> facts = Utilities::GetAllFactModels();
    ASSERT_FALSE(facts.empty());
    Label& text = *Object("Screen/DidYouKnowMessagePanel/Card/Text").GetComponent<Label>();
    const Canvas& canvas = *Object("Screen").GetComponent<Canvas>();
    // Read once before the screen changes size, so the width limit is the same number for the
    // three screens.
    const float cardWidth = Object("Screen/DidYouKnowMessagePanel/Card").GetComponent<RectTransform>()->size().x;
    const struct { int w, h; } screens[] = {{1280, 720}, {720, 1280}, {2400, 1080}};
    for (const auto& screen : screens) {
        Screen::SetSize(screen.w, screen.h);
        Frames(1);
        for (const auto& [code, name] : Utilities::allLanguages) {
            // The language is stored before the fact is looked up; the other way round, the text
            // measured would belong to the previous language in the list.
            Prefs::SetString(Constants::LastSelectedLanguageKey, code);
            for (const FactModel& fact : facts) {
                Message().ShowWithMessage(Utilities::LocalizedString(fact.key));
                // Lays the new text out at once for the canvas's current scale. Without it the
                // size read below could still be that of the fact before, as no frame runs inside
                // this loop.
                text.Rebuild(canvas.ScaleFactor());
                // Between the bulb and the button, and inside the card's round corners (a wrapped
                // line's ink may reach a little past the text's own box).
                const Vec2 box = text.gameObject().GetComponent<RectTransform>()->size();
                const Vec2 drawn = text.RenderedSize();
                // A fact that draws nothing would pass both upper limits, so an empty result is
                // caught here first.
                EXPECT_GT(drawn.y, 0) << code << " " << fact.key;
                // The left border is taken off twice, once for each side: a card 600 wide with a
                // border of 40 would leave 520 for the text.
                EXPECT_LE(drawn.x, cardWidth - 2 * look::kCardBorder.left)
                    << code << " " << fact.key << " on " << screen.w << "x" << screen.h;
                EXPECT_LE(drawn.y, box.y + 1) << code << " " << fact.key << " on " << screen.w << "x" << screen.h;
            }
        }
    }
}

}  // namespace
}  // namespace rovanta
