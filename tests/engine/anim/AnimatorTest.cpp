#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A pulse that loops over one second: scale 1 -> 2 -> 1, and a half-second one-shot turn by 90
// degrees that goes back to the pulse.
class AnimatorTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->AddSystem(&tweens);
        world->AddSystem(&animators);
        auto pulse = std::make_shared<AnimationClip>(1.0f, true);
        pulse->Scale(0, {1, 1}).Scale(0.5f, {2, 2}).Scale(1, {1, 1});
        auto turn = std::make_shared<AnimationClip>(0.5f, false);
        turn->Rotation(0, 0).Rotation(0.5f, 90);
        go = &world->CreateObject("Button");
        anim = &go->AddComponent<Animator>();
        anim->AddState("Pulse", pulse).AddState("Turn", turn, "Pulse");
    }
    void TearDown() override {
        tween::KillAll();
        world->RemoveSystem(&animators);
        world->RemoveSystem(&tweens);
        WorldTest::TearDown();
    }
    float ScaleX() const { return go->transform().localScale().x; }
    TweenSystem tweens;
    AnimatorSystem animators;
    GameObject* go = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlayingTheRunningStateRunsOnAndRestartStartsOver) {
    anim->Play("Pulse");
    Frames(15);  // a quarter second: half way up
    EXPECT_NEAR(ScaleX(), 1.5f, 0.01f);
    anim->Play("Pulse");  // already running: no jump back
    Frames(15);
    EXPECT_NEAR(ScaleX(), 2.0f, 0.01f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-3f);
    anim->Restart("Pulse");
    EXPECT_NEAR(ScaleX(), 1.0f, 0.01f);  // shown at once, not a frame later
    EXPECT_NEAR(anim->NormalizedTime(), 0, 1e-6f);
    // At a normalized time, even while running.
    anim->Play("Pulse", 0, 0.25f);
    EXPECT_NEAR(ScaleX(), 1.5f, 0.01f);
    // Loops keep counting.
    Frames(60);
    EXPECT_NEAR(anim->NormalizedTime(), 1.25f, 1e-3f);
    EXPECT_NEAR(ScaleX(), 1.5f, 0.01f);
    EXPECT_TRUE(anim->IsPlaying("Pulse"));
}

TEST_F(AnimatorTest, AOneShotGoesOnToItsNextState) {
    anim->Play("Turn");
    Frames(15);
    EXPECT_NEAR(go->transform().localRotation(), 45, 0.01f);
    EXPECT_EQ(anim->CurrentState(), "Turn");
    Frames(18);  // 0.55 s: the turn ended 0.05 s ago
    EXPECT_EQ(anim->CurrentState(), "Pulse");
    EXPECT_NEAR(anim->NormalizedTime(), 0.05f, 1e-3f);
    EXPECT_NEAR(go->transform().localRotation(), 90, 0.01f);  // the turn's last value stays
    // A one-shot with no next state stops on its last frame.
    auto fade = std::make_shared<AnimationClip>(0.2f, false);
    fade->Scale(0, {1, 1}).Scale(0.2f, {0.5f, 0.5f});
    anim->AddState("Shrink", fade);
    anim->Play("Shrink");
    Frames(30);
    EXPECT_TRUE(anim->IsFinished());
    EXPECT_FALSE(anim->IsPlaying("Shrink"));
    EXPECT_NEAR(ScaleX(), 0.5f, 1e-4f);
    anim->Play("Shrink");  // a finished state plays again
    EXPECT_NEAR(ScaleX(), 1, 1e-4f);
}

TEST_F(AnimatorTest, TheDefaultStateStartsWhenTheObjectBecomesActive) {
    GameObject& arrow = world->CreateObject("Arrow");
    arrow.SetActive(false);
    auto& a = arrow.AddComponent<Animator>();
    auto idle = std::make_shared<AnimationClip>(1.0f, true);
    idle->Offset(0, {0, 0}).Offset(0.5f, {0, 10}).Offset(1, {0, 0});
    a.AddState("Idle", idle);
    a.defaultState = "Idle";
    arrow.transform().SetLocalPosition({100, 50, 0});
    EXPECT_EQ(a.CurrentState(), "");
    arrow.SetActive(true);
    EXPECT_TRUE(a.IsPlaying("Idle"));
    Frames(15);
    EXPECT_NEAR(arrow.transform().localPosition().y, 55, 0.01f);
    // Offsets ride on whatever else moves the object.
    arrow.transform().Translate({20, 0, 0});
    Frames(15);
    EXPECT_NEAR(arrow.transform().localPosition().x, 120, 0.01f);
    EXPECT_NEAR(arrow.transform().localPosition().y, 60, 0.01f);
    // Activated again, it starts from the beginning.
    arrow.SetActive(false);
    arrow.SetActive(true);
    EXPECT_NEAR(a.NormalizedTime(), 0, 1e-6f);
    EXPECT_NEAR(arrow.transform().localPosition().y, 50, 0.01f);
}

TEST_F(AnimatorTest, ASwitchedOffAnimatorHoldsStillAndCarriesOnWhenSwitchedOn) {
    anim->Play("Pulse");
    Frames(15);
    anim->SetEnabled(false);
    Frames(20);
    EXPECT_NEAR(ScaleX(), 1.5f, 0.01f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.25f, 1e-3f);
    anim->SetEnabled(true);
    Frames(15);
    EXPECT_NEAR(ScaleX(), 2.0f, 0.01f);
}

// Records the scale it finds in late update, and then sets its own.
class LateScaler : public ComponentT<LateScaler> {
public:
    float seen = 0;
    float set = 0;
    void Update() override { transform().SetLocalScale({7, 7, 1}); }
    void LateUpdate() override {
        seen = transform().localScale().x;
        if (set > 0) transform().SetLocalScale({set, set, 1});
    }
};

TEST_F(AnimatorTest, AnimatorsRunAfterUpdateAndTweensAndBeforeLateUpdate) {
    auto& probe = go->AddComponent<LateScaler>();
    anim->Play("Pulse", 0, 0.5f - kFrame);
    tween::Scale(*go, 9.0f, 10.0f);  // a tween on the same property
    Frames(1);
    // Update set 7 and the tween moved it; the animator's 2 (at half time) is what late update sees.
    EXPECT_NEAR(probe.seen, 2.0f, 0.01f);
    probe.set = 3;
    Frames(1);
    EXPECT_NEAR(ScaleX(), 3.0f, 1e-6f);  // late update has the last word
}

TEST_F(AnimatorTest, AlphaAndSpriteFramesReachWhatTheObjectShows) {
    auto clip = std::make_shared<AnimationClip>(1.0f, false);
    SpritePtr a = Sprite::Create(Texture::Solid(4, 4, 0xFF0000FF));
    SpritePtr b = Sprite::Create(Texture::Solid(4, 4, 0x00FF00FF));
    clip->Alpha(0, 1).Alpha(1, 0).Frames({a, b});
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;
        std::function<float(GameObject&)> alpha;
        std::function<SpritePtr(GameObject&)> sprite;
    };
    const Case cases[] = {
        {"sprite renderer", [&](GameObject& g) { g.AddComponent<SpriteRenderer>(a); },
         [](GameObject& g) { return g.GetComponent<SpriteRenderer>()->color.a; },
         [](GameObject& g) { return g.GetComponent<SpriteRenderer>()->sprite; }},
        {"image", [&](GameObject& g) { g.AddComponent<Image>(a); },
         [](GameObject& g) { return g.GetComponent<Image>()->color.a; },
         [](GameObject& g) { return g.GetComponent<Image>()->sprite; }},
        // With a group, the group's opacity fades (and the image still changes frames).
        {"image under a group",
         [&](GameObject& g) {
             g.AddComponent<Image>(a);
             g.AddComponent<CanvasGroup>();
         },
         [](GameObject& g) { return g.GetComponent<CanvasGroup>()->alpha; },
         [](GameObject& g) { return g.GetComponent<Image>()->sprite; }},
    };
    for (const Case& c : cases) {
        GameObject& g = world->CreateObject(c.what);
        c.build(g);
        auto& an = g.AddComponent<Animator>();
        an.AddState("Blink", clip);
        an.Play("Blink");
        Frames(15);
        EXPECT_NEAR(c.alpha(g), 0.75f, 0.01f) << c.what;
        EXPECT_EQ(c.sprite(g), a) << c.what;
        Frames(15);  // half way: the second frame shows
        EXPECT_EQ(c.sprite(g), b) << c.what;
    }
}

TEST_F(AnimatorTest, WhatItDrivesFollowsTheComponentsOfItsObject) {
    // The animator keeps the components it drives between frames: a group added while it runs
    // takes the fades from then on, and a copy drives its own image, never the original's.
    auto clip = std::make_shared<AnimationClip>(1.0f, true);
    SpritePtr a = Sprite::Create(Texture::Solid(4, 4, 0xFF0000FF));
    SpritePtr b = Sprite::Create(Texture::Solid(4, 4, 0x00FF00FF));
    clip->Alpha(0, 1).Alpha(1, 0).Frames({a, b});
    GameObject& g = world->CreateObject("Panel");
    Image& image = g.AddComponent<Image>(a);
    auto& an = g.AddComponent<Animator>();
    an.AddState("Blink", clip);
    an.defaultState = "Blink";
    g.SetActive(false);
    g.SetActive(true);
    Frames(15);
    EXPECT_NEAR(image.color.a, 0.75f, 0.01f);

    CanvasGroup& group = g.AddComponent<CanvasGroup>();
    group.alpha = 1;
    const float imageAlpha = image.color.a;
    Frames(6);
    EXPECT_NEAR(group.alpha, 0.65f, 0.01f);
    EXPECT_EQ(image.color.a, imageAlpha);  // the group fades now, not the image

    g.SetActive(false);
    GameObject& copy = world->Instantiate(g);
    copy.SetActive(true);
    Frames(30);  // the copy starts its blink afresh: half way it shows the second frame
    EXPECT_EQ(copy.GetComponent<Image>()->sprite, b);
    EXPECT_NEAR(copy.GetComponent<CanvasGroup>()->alpha, 0.5f, 0.01f);
    EXPECT_NEAR(group.alpha, 0.65f, 0.01f);  // the original, switched off, is left alone
    EXPECT_EQ(image.sprite, a);
}

TEST_F(AnimatorTest, UnknownStatesAreLoggedAndChangeNothing) {
    anim->Play("Pulse");
    Frames(10);
    const int before = log::ProblemCount();
    anim->Play("NoSuchState");
    EXPECT_EQ(log::ProblemCount(), before + 1);
    EXPECT_TRUE(anim->IsPlaying("Pulse"));
}

TEST_F(AnimatorTest, CopiesShareClipsButPlayOnTheirOwn) {
    anim->defaultState = "Pulse";
    go->SetActive(false);
    GameObject& copy = world->Instantiate(*go);
    copy.SetActive(true);
    go->SetActive(true);
    Frames(15);
    copy.GetComponent<Animator>()->Play("Turn");
    Frames(15);
    EXPECT_EQ(anim->CurrentState(), "Pulse");
    EXPECT_EQ(copy.GetComponent<Animator>()->CurrentState(), "Turn");
    world->Destroy(copy);
    Frames(1);  // a destroyed animator leaves the system's list
    EXPECT_EQ(Animator::Live().size(), 1u);
}

}  // namespace
}  // namespace rv
