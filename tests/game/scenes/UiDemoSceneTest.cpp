// The demo screen played through the input layer: taps on its button and switch, a drag of its
// tile row, and its animators running.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/UiDemoScene.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

using namespace rv;

// Runs the demo scene with its own tween, UI event and animator systems. They are members of this
// fixture, so they are destroyed before the world held by the base class; TearDown therefore takes
// them out of the world first.
class UiDemo : public rovanta::test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world->AddSystem(&tweens);
        world->AddSystem(&events);
        world->AddSystem(&animators);
        world->RegisterScene(UiDemoScene::kName, &UiDemoScene::Build);
        world->LoadSceneNow(UiDemoScene::kName);
        Frames(1);
    }
    void TearDown() override {
        tween::KillAll();
        world->RemoveSystem(&animators);
        world->RemoveSystem(&events);
        world->RemoveSystem(&tweens);
        GameTest::TearDown();
    }
    // Plays one frame of 1/60 s. The touch is reported between BeginFrame and Step, so the step
    // that follows already sees it.
    void Feed(const std::function<void()>& f) {
        Input::BeginFrame(1.0f / 60.0f);
        f();
        world->Step(1.0f / 60.0f);
    }
    // Down and up go into separate frames, so the world steps once with the finger held.
    void Tap(Vec2 p) {
        Feed([&] { Input::FingerDown(0, p); });
        Feed([&] { Input::FingerUp(0, p); });
    }
    Vec2 Centre(const char* path) { return world->Find(path)->GetComponent<RectTransform>()->ScreenPosition(); }
    std::string TextOf(const char* path) { return world->Find(path)->GetComponent<Label>()->text(); }

    TweenSystem tweens;
    UiEventSystem events;
    AnimatorSystem animators;
};

TEST_F(UiDemo, TheButtonCountsTapsAndGrowsWhilePressed) {
    const Vec2 play = Centre("DemoCanvas/PlayButton");
    Feed([&] { Input::FingerDown(0, play); });
    // 20 frames are a third of a second, time for the growth to settle within 0.01 of 1.1.
    Frames(20);
    EXPECT_NEAR(world->Find("DemoCanvas/PlayButton")->transform().localScale().x, 1.1f, 0.01f);
    Feed([&] { Input::FingerUp(0, play); });
    Frames(20);
    EXPECT_NEAR(world->Find("DemoCanvas/PlayButton")->transform().localScale().x, 1.0f, 0.01f);
    Tap(play);
    // The long press above counts as the first tap and this short one as the second.
    EXPECT_EQ(TextOf("DemoCanvas/TapsText"), "Taps: 2");
}

TEST_F(UiDemo, TheSwitchShowsItsState) {
    EXPECT_EQ(TextOf("DemoCanvas/MusicText"), "Music: on");
    Tap(Centre("DemoCanvas/MusicToggle"));
    EXPECT_EQ(TextOf("DemoCanvas/MusicText"), "Music: off");
    Tap(Centre("DemoCanvas/MusicToggle"));
    EXPECT_EQ(TextOf("DemoCanvas/MusicText"), "Music: on");
}

TEST_F(UiDemo, DraggingTheTileRowScrollsIt) {
    auto* scroll = world->Find("DemoCanvas/Tiles")->GetComponent<ScrollRect>();
    const float before = scroll->normalizedPosition().x;
    // The drag starts 200 right of the row's centre and goes left 30 a frame, so after ten moves
    // the finger is 300 from its start. The release repeats that last point and adds no movement.
    const Vec2 from = Centre("DemoCanvas/Tiles") + Vec2{200, 0};
    Feed([&] { Input::FingerDown(0, from); });
    for (int i = 1; i <= 10; ++i) Feed([&] { Input::FingerMove(0, from - Vec2{30.0f * float(i), 0}); });
    Feed([&] { Input::FingerUp(0, from - Vec2{300, 0}); });
    EXPECT_GT(scroll->normalizedPosition().x, before + 0.2f);
    // No tile grew: the row took the drag over from the tile it began on.
    for (GameObject* tile : scroll->content->gameObject().children())
        EXPECT_NEAR(tile->transform().localScale().x, 1, 0.05f);
}

TEST_F(UiDemo, TheWheelTurnsInItsIdleState) {
    GameObject* wheel = world->Find("DemoCanvas/Wheel");
    EXPECT_TRUE(wheel->GetComponent<Animator>()->IsPlaying("WheelButtonIdle"));
    // One second turns the wheel 30 degrees clockwise from 0, which reads as 330. The frame
    // already run in SetUp adds half a degree at most, within the tolerance of 1.
    Frames(60);
    // 360 degrees in 12 s, clockwise: about 30 degrees a second.
    EXPECT_NEAR(wheel->transform().localRotation(), 330, 1);
}

}  // namespace
}  // namespace rovanta
