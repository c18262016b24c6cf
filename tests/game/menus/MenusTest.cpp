// Modal panels, the message panel, the scene fades and the back button, the shop hand-shake and the
// menu's round buttons, played through the input layer.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Constants.h"
#include "game/core/TextKeys.h"
#include "game/menus/BackButtonController.h"
#include "game/menus/RoundedButtonController.h"
#include "game/scenes/ShopCanvasBuilder.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/MessageCanvasController.h"
#include "tests/game/menus/ScreenTest.h"

namespace rovanta {
namespace {

using namespace rv;

// Two small scenes that change into each other: a canvas "Screen" with a button that counts taps
// under a modal "Modal" panel, the scene's fade overlay, its shop and a back button.
int gTaps = 0;

// Builds the same scene under whatever name it is registered, so object paths such as Screen/Modal
// hold before and after a switch. The two counting buttons add 1 and 100, which lets the total
// tell which of them took a tap; their rectangles do not overlap (x from -700 to -500 against -150
// to 150).
void BuildScreen(World& w) {
    MusicBox::AddToScene(w);
    GameObject& canvas = UiFactory::Canvas(w, "Screen", 10);
    canvas.AddComponent<CanvasGroup>();
    Button& b = UiFactory::ButtonWithImage(canvas, "CountButton", nullptr, {0.5f, 0.5f}, {-600, 0}, {200, 200});
    b.onClick.AddListener([] { ++gTaps; });
    GameObject& modal = UiFactory::Panel(canvas, "Modal");
    // Opacity zero with both flags off keeps the hidden panel out of the way of taps meant for
    // CountButton until a test shows it.
    modal.GetComponent<CanvasGroup>()->Set(0, false, false);
    Button& inModal = UiFactory::ButtonWithImage(modal, "ModalButton", nullptr, {0.5f, 0.5f}, {0, 0}, {300, 200});
    inModal.onClick.AddListener([] { gTaps += 100; });
    MessageCanvasController::AddToCanvas(canvas, "MessagePanel");
    // Made before the shop and the back button because both are handed this changer.
    LevelChanger& changer = LevelChanger::AddToScene(w);
    BuildShopCanvas(w, canvas, changer);
    Button& back = UiFactory::ButtonWithImage(canvas, "BackButton", nullptr, {0, 1}, {100, -100}, {150, 150});
    auto& ctl = back.gameObject().AddComponent<BackButtonController>();
    ctl.levelChanger = &changer.gameObject();
    // The listener holds a handle rather than a reference and tests it on each tap, so a tap does
    // nothing if the controller is gone.
    Handle<BackButtonController> h = &ctl;
    back.onClick.AddListener([h] {
        if (h) h->OnBackButtonTap();
    });
}

class Menus : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The counter is a global and outlives a test, so it starts again from zero here.
        gTaps = 0;
        // One builder under two names: after a switch only the active scene's name and the load
        // count tell the scenes apart.
        world->RegisterScene("ScreenA", &BuildScreen);
        world->RegisterScene(Constants::MainScene, &BuildScreen);
        world->LoadSceneNow("ScreenA");
        // 0.6 s is 36 frames of 1/60 s. Without this wait the overlay would still swallow the
        // first tap of a test.
        Seconds(0.6f);  // past the opening fade
    }
    // Looked up anew on each call, since a scene load brings a new changer; a reference kept
    // across a switch would belong to the old scene.
    LevelChanger& Changer() { return *Object("LevelChanger").GetComponent<LevelChanger>(); }
    float OverlayAlpha() { return Object("LevelChanger").GetComponent<Image>()->color.a; }
    bool OverlayCatches() { return Object("LevelChanger").GetComponent<Image>()->raycastTarget; }
};

// With the time scale at 0 the animation stays at its starting values, opacity 0 and scale 1.2,
// yet the panel must already accept taps. That is why the flags have to change at the call and not
// when the fade ends.
TEST_F(Menus, AModalShownWhileTimeStandsStillTakesTouchesAtOpacityZero) {
    Time::SetTimeScale(0);
    Utilities::ShowModalCanvasWithAnimation(Object("Screen/Modal"));
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(AlphaOf("Screen/Modal"), 0);
    EXPECT_FLOAT_EQ(ScaleOf("Screen/Modal"), 1.2f);
    TapOn("Screen/Modal/ModalButton");
    EXPECT_EQ(gTaps, 100);

    Time::SetTimeScale(1);
    // Six frames in, the fade must be under way but unfinished; the next nine bring it to 0.25 s,
    // where opacity and scale must be exactly at their ends.
    Seconds(0.1f);
    EXPECT_GT(AlphaOf("Screen/Modal"), 0.3f);
    EXPECT_LT(AlphaOf("Screen/Modal"), 1);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(AlphaOf("Screen/Modal"), 1);
    EXPECT_FLOAT_EQ(ScaleOf("Screen/Modal"), 1);

    // Dismissed: touches stop at once, and the panel grows as it fades.
    Utilities::DismissModalCanvasWithAnimation(Object("Screen/Modal"));
    // Tapped with no wait after the dismissal, while the panel is still visible; the count staying
    // at 100 shows the button no longer reacts.
    TapOn("Screen/Modal/ModalButton");
    EXPECT_EQ(gTaps, 100);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(AlphaOf("Screen/Modal"), 0);
    EXPECT_FLOAT_EQ(ScaleOf("Screen/Modal"), 1.2f);
}

// Without a CanvasGroup the same pair of calls must fade the alpha of the SpriteRenderer's colour
// instead, with the same scales and the same 0.25 s.
TEST_F(Menus, AModalWithoutAGroupFadesItsSprite) {
    GameObject& sign = world->CreateObject("Sign");
    auto& sr = sign.AddComponent<SpriteRenderer>();
    sr.color.a = 0;
    Utilities::ShowModalCanvasWithAnimation(sign);
    // Read before any frame is stepped: the call itself sets the starting scale.
    EXPECT_FLOAT_EQ(sign.transform().localScale().y, 1.2f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(sr.color.a, 1);
    EXPECT_FLOAT_EQ(sign.transform().localScale().y, 1);
    Utilities::DismissModalCanvasWithAnimation(sign);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(sr.color.a, 0);
    EXPECT_FLOAT_EQ(sign.transform().localScale().y, 1.2f);
}

TEST_F(Menus, TheMessagePanelReplacesItsTextReplaysThePopInAndClosesOnOk) {
    auto* msg = Object("Screen/MessagePanel").GetComponent<MessageCanvasController>();
    msg->ShowMessage("first");
    Seconds(0.3f);
    // The first message is fully shown by now, so a low opacity and a large scale one frame later
    // can only come from the pop-in starting over.
    msg->ShowMessage("second");
    Frames(1);
    EXPECT_EQ(TextOf("Screen/MessagePanel/Card/MessageText"), "second");
    EXPECT_LT(AlphaOf("Screen/MessagePanel"), 0.5f);
    EXPECT_GT(ScaleOf("Screen/MessagePanel"), 1.1f);
    Seconds(0.3f);
    EXPECT_EQ(TextOf("Screen/MessagePanel/Card/OkButton/Text"), Utilities::LocalizedString(TextKeys::kOkButton));
    // If the lookup handed back the key itself, the check above would still pass; this one would
    // not.
    EXPECT_NE(TextOf("Screen/MessagePanel/Card/OkButton/Text"), TextKeys::kOkButton);
    // The panel takes the touches over the whole screen until OK is tapped.
    TapOn("Screen/CountButton");
    EXPECT_EQ(gTaps, 0);
    TapOn("Screen/MessagePanel/Card/OkButton");
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(AlphaOf("Screen/MessagePanel"), 0);
    TapOn("Screen/CountButton");
    EXPECT_EQ(gTaps, 1);
}

TEST_F(Menus, TheOpeningFadeUncoversTheSceneThenLetsTouchesThrough) {
    // The fixture has already waited out the opening fade, so the scene is loaded again to catch
    // it from its first frame.
    world->LoadSceneNow("ScreenA");
    Frames(1);
    EXPECT_GT(OverlayAlpha(), 0.9f);
    TapOn("Screen/CountButton");
    EXPECT_EQ(gTaps, 0);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
    EXPECT_FALSE(OverlayCatches());
    TapOn("Screen/CountButton");
    EXPECT_EQ(gTaps, 1);
}

TEST_F(Menus, ASceneWhoseChangerSkipsTheOpeningFadeKeepsItsOverlayAsSet) {
    world->RegisterScene("Plain", [](World& w) {
        LevelChanger& c = LevelChanger::AddToScene(w, Color::Hex(0x5EC8F2, 0.25f));
        // Cleared while the scene is being built, before its first frame, so the opening fade does
        // not begin and the alpha of 0.25 stays.
        c.isScene = false;
    });
    world->LoadSceneNow("Plain");
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0.25f);
}

TEST_F(Menus, ASwitchFromAPausedGameFadesOnRealTimeAndTheNextSceneRunsAtFullSpeed) {
    Utilities::DoPause();
    // The switch puts the time scale back to 1 and makes the overlay catch touches at the call,
    // before a frame has run.
    Changer().SwitchScene(Constants::MainScene, true);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(OverlayCatches());
    // Even a game that stops time again under the fade gets its switch.
    Time::SetTimeScale(0);
    Seconds(0.15f);
    EXPECT_GT(OverlayAlpha(), 0.3f);
    EXPECT_LT(OverlayAlpha(), 1);
    EXPECT_EQ(world->ActiveSceneName(), "ScreenA");
    // Makes 0.35 s since the switch: the covering fade has ended and the new scene is loaded, but
    // its own opening fade has barely begun.
    Seconds(0.2f);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_GT(OverlayAlpha(), 0.8f);  // the new scene's own opening fade
}

TEST_F(Menus, ASwitchWithoutFadeLoadsAtOnce) {
    // Comparing load counts as well as names catches a switch that loads the scene twice.
    const int loads = world->SceneLoadCount();
    Time::SetTimeScale(0);
    Changer().SwitchScene(Constants::MainScene, false);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(OverlayCatches());
    Frames(1);
    EXPECT_EQ(world->SceneLoadCount(), loads + 1);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
}

TEST_F(Menus, ASwitchToASceneThatDoesNotExistLeavesThisOneUsable) {
    // The second round starts from what the first left behind, so it also shows that a failed
    // switch does not block the next one.
    for (bool fade : {true, false}) {
        Changer().SwitchScene("GiftScene", fade);
        // A full second leaves time for a fade to cover the screen, fail to load and clear again.
        Seconds(1.0f);
        EXPECT_EQ(world->ActiveSceneName(), "ScreenA");
        EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
        EXPECT_FALSE(OverlayCatches());
    }
    TapOn("Screen/CountButton");
    EXPECT_EQ(gTaps, 1);
}

TEST_F(Menus, BackToTheMenuByNameRestartsItsMusicThroughTheRememberedSceneItDoesNot) {
    MusicBox::PlayMusic(Constants::DriveMusicKey, true);
    // Leaves the music muffled, so the cutoff can later tell whether the music was restarted or
    // left alone.
    MusicBox::DoLowPassEffect(false, true);
    auto* back = Object("Screen/BackButton").GetComponent<BackButtonController>();
    // The name the first tap goes back through. The scene changes to it while the track and the
    // muffling stay as they were.
    Utilities::UpdatePreviousSceneName(Constants::MainScene);
    back->backSceneName = "";
    TapOn("Screen/BackButton");
    Seconds(0.4f);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
    EXPECT_EQ(MusicBox::currentMusic, Constants::DriveMusicKey);
    // An assertion that ends the test, because the next line reads through the handle.
    ASSERT_TRUE(MusicBox::musicLowPassFilter);
    EXPECT_FLOAT_EQ(MusicBox::musicLowPassFilter->cutoffFrequency(), MusicBox::kMuffledCutoffHz);

    // Lets the new scene's opening fade pass; until then its overlay would take the tap.
    Seconds(0.6f);
    // The first switch loaded a new scene with its own back button, so the old pointer must not be
    // used any more.
    back = Object("Screen/BackButton").GetComponent<BackButtonController>();
    back->backSceneName = Constants::MainScene;
    TapOn("Screen/BackButton");
    // Checked right after the two frames of the tap: the menu track and the clear cutoff do not
    // wait for the scene to change.
    EXPECT_EQ(MusicBox::currentMusic, Constants::MainMusicKey);
    EXPECT_FLOAT_EQ(MusicBox::musicLowPassFilter->cutoffFrequency(), MusicBox::kClearCutoffHz);
}

TEST_F(Menus, TheShopFadesInOverTheScreenAndItsBackButtonShowsTheScreenAgain) {
    GameObject& screen = Object("Screen");
    GameObject& shop = Object("ShopCanvas");
    EXPECT_FALSE(shop.activeSelf());
    Utilities::UpdateIsShowedMessage(Constants::IsShowedHelpFactMessageKey);  // no help over the shop
    // The shop is activated at the call, but the canvases trade opacity only once the overlay has
    // covered the screen, between 0.25 s and 0.35 s, so the player does not see the swap.
    Changer().ShowShop(screen, shop, true);
    EXPECT_TRUE(shop.activeSelf());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(screen.GetComponent<CanvasGroup>()->alpha, 1);  // still covered, not yet swapped
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(screen.GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_FLOAT_EQ(shop.GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_GT(OverlayAlpha(), 0.8f);  // made opaque again and fading out over the shop
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(OverlayAlpha(), 0);
    // The same flag the Plain scene clears to go without an opening fade.
    EXPECT_FALSE(Changer().isScene);

    TapOn("ShopCanvas/BackButton");
    // No wait is needed here: closing the shop restores the screen within the tap, without a fade.
    EXPECT_FLOAT_EQ(screen.GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_FALSE(shop.activeSelf());
    TapOn("Screen/CountButton");
    EXPECT_EQ(gTaps, 1);
}

TEST_F(Menus, TheReadyPulseStartsOnceThoughAskedEveryFrame) {
    GameObject& button = UiFactory::Rect(Object("Screen"), "GiftButton", {0.5f, 0}, {0, 150}, {200, 200});
    Image& shadow = UiFactory::Picture(button, "Shadow", nullptr, {0.5f, 0.5f}, {0, -8}, {200, 200});
    Image& background = UiFactory::Picture(button, "Background", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image& icon = UiFactory::Picture(button, "Icon", nullptr, {0.5f, 0.5f}, {0, 0}, {120, 120});
    auto& rb = button.AddComponent<RoundedButtonController>();
    rb.shadowImage = &shadow;
    rb.backgroundImage = &background;
    rb.iconImage = &icon;
    rb.DoInfiniteMovement();
    // Offsets are measured from these starts because the shadow rests 8 units lower than the
    // background.
    const Vec3 backStart = background.gameObject().transform().localPosition();
    const Vec3 shadowStart = shadow.gameObject().transform().localPosition();
    float farthest = 0, apart = 0;
    for (int i = 0; i < 90; ++i) {
        rb.DoGiftReady();
        Frames(1);
        // Index 29 is checked after the 30th frame, at 0.5 s, the top of the pulse; index 59 is
        // 1.0 s, back at normal size. One pulse thus takes a second.
        if (i == 29) {
            EXPECT_NEAR(button.transform().localScale().x, 1.1f, 0.01f);
        }
        if (i == 59) {
            EXPECT_NEAR(button.transform().localScale().x, 1.0f, 0.01f);
        }
        const Vec3 b = background.gameObject().transform().localPosition() - backStart;
        const Vec3 s = shadow.gameObject().transform().localPosition() - shadowStart;
        // The largest offset over the run is kept, since in a single frame the picture may happen
        // to be near its start.
        farthest = std::max(farthest, std::hypot(b.x, b.y));
        apart = std::max(apart, std::hypot(b.x - s.x, b.y - s.y));
    }
    // One pulse, not ninety stacked: at 1.5 s the second pulse is at its top again.
    EXPECT_NEAR(button.transform().localScale().x, 1.1f, 0.01f);
    EXPECT_GT(farthest, 0.3f);
    EXPECT_LE(farthest, 3.01f);
    // The background and its shadow must drift separately; moving in step would keep this at zero.
    EXPECT_GT(apart, 0.1f);
    // The icon stays put in its parent: the drift moves only the pictures around it, and the pulse
    // scales the whole button.
    EXPECT_EQ(icon.gameObject().transform().localPosition().x, 0);
    EXPECT_EQ(icon.gameObject().transform().localPosition().y, 0);
}

}  // namespace
}  // namespace rovanta
