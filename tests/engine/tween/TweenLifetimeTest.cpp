// Tweens against the lives of their targets, scene loads, and callbacks that change the tween set.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/tween/TweenFixture.h"

namespace rv {
namespace {

class TweenLifetime : public test::TweenTest {};

// Whether the world tells the tween system about removals: the tweens must stop either way, because
// every write checks that the target is still alive.
class TweenTargetDestroyed : public test::TweenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TweenTargetDestroyed, StopsWithoutTouchingIt) {
    const bool systemHearsOfRemovals = GetParam();
    GameObject* go = &world->CreateObject("coin");
    int writes = 0, completed = 0, killed = 0;
    // The setter reaches into the object, as a sprite's alpha setter does.
    Tween fade = tween::ObjectFloat(
                     *go, [go] { return go->transform().localPosition().z; },
                     [go, &writes](float v) {
                         ++writes;
                         go->transform().SetLocalPosition({0, 0, v});
                     },
                     1, 1)
                     .OnComplete([&] { ++completed; })
                     .OnKill([&] { ++killed; });
    int seqCalls = 0;
    tween::NewSequence().Append(tween::Scale(*go, 3, 0.5f)).AppendInterval(0.5f).AppendCallback([&] { ++seqCalls; });
    Run(0.25f);
    ASSERT_GT(writes, 0);
    if (!systemHearsOfRemovals) world->RemoveSystem(&tweens);
    world->Destroy(*go);
    Run(test::TweenTest::kStep);
    if (!systemHearsOfRemovals) world->AddSystem(&tweens);
    const int writesAtRemoval = writes;
    Run(1);
    EXPECT_EQ(writes, writesAtRemoval);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 0);    // no callback that could reach the dead object
    EXPECT_EQ(seqCalls, 0);  // a sequence with a dead target stops as a whole
    EXPECT_EQ(tween::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, TweenTargetDestroyed, ::testing::Bool());

TEST_F(TweenLifetime, KillByTargetCountsAndLeavesOthers) {
    GameObject& a = world->CreateObject("a");
    GameObject& b = world->CreateObject("b");
    tween::MoveX(a, 1, 1);
    tween::Scale(a, 2, 1);
    tween::MoveX(b, 1, 1);
    EXPECT_EQ(tween::Kill(a), 2);
    EXPECT_EQ(tween::ActiveCount(), 1);
    Run(1);
    EXPECT_EQ(a.transform().position().x, 0.0f);
    EXPECT_EQ(b.transform().position().x, 1.0f);
}

TEST_F(TweenLifetime, PersistentAndTargetlessTweensGoOnAcrossASceneLoad) {
    GameObject* music = nullptr;
    GameObject* sceneCoin = nullptr;
    world->RegisterScene("MenuScene", [&](World& w) {
        music = &w.CreateObject("Music");
        w.DontDestroyOnLoad(*music);
        sceneCoin = &w.CreateObject("Coin");
    });
    world->RegisterScene("DriveScene", [](World& w) { w.CreateObject("Road"); });
    world->LoadSceneNow("MenuScene");

    float volume = 1;
    int volumeDone = 0, coinWrites = 0;
    tween::Float(1, 0, 1, [&](float v) { volume = v; }).OnComplete([&] { ++volumeDone; });  // the music fade
    Tween pan = tween::MoveX(*music, 5, 1);
    GameObject* coin = sceneCoin;
    tween::ObjectFloat(
        *coin, [] { return 0.0f; },
        [coin, &coinWrites](float v) {
            ++coinWrites;
            coin->transform().SetLocalPosition({v, 0, 0});
        },
        1, 1);
    Run(0.25f);
    world->LoadScene("DriveScene");  // switches at the end of the next frame
    Run(test::TweenTest::kStep);
    ASSERT_EQ(world->ActiveSceneName(), "DriveScene");
    const int coinWritesAtLoad = coinWrites;
    Run(1);
    EXPECT_EQ(volume, 0.0f);
    EXPECT_EQ(volumeDone, 1);
    EXPECT_EQ(music->transform().position().x, 5.0f);
    EXPECT_FALSE(pan.IsActive());
    EXPECT_EQ(coinWrites, coinWritesAtLoad);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenLifetime, CallbacksMayMakeAndKillTweensDuringTheUpdate) {
    std::vector<int> log;
    float late = -1, made = -1;
    int madeWrites = 0;
    Tween victim;
    Tween madeByCallback;
    // Completes in the frame that ends at 0.5 s; that frame it kills a later tween and makes a new one.
    tween::Delay(0.5f, [&] {
        log.push_back(1);
        victim.Kill();
        madeByCallback = tween::Float(0, 1, 0.25f, [&](float v) {
            made = v;
            ++madeWrites;
        });
    });
    victim = tween::Float(0, 1, 1, [&](float v) { late = v; }).SetEase(Ease::Linear);
    Run(0.5f - test::TweenTest::kStep);
    const float lateBefore = late;
    Run(test::TweenTest::kStep);
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_EQ(late, lateBefore);  // killed before its turn in that frame: no write
    EXPECT_EQ(madeWrites, 0);     // a tween made during the update starts with the next one
    EXPECT_TRUE(madeByCallback.IsPlaying());
    Run(0.25f);
    EXPECT_EQ(made, 1.0f);
    EXPECT_EQ(madeWrites, 16);

    // A tween that kills itself from its own update, one that restarts itself when done, and a
    // storm of new tweens from a callback (the pool grows while records are in use).
    int selfUpdates = 0, restarts = 0, storm = 0;
    Tween self = tween::Delay(1);
    self.OnUpdate([&] {
        ++selfUpdates;
        self.Kill();
    });
    Tween again = tween::Delay(0.25f);
    again.OnComplete([&] {
        if (++restarts < 4) again.Restart();
    });
    tween::Delay(1).OnUpdate([&] {
        for (int i = 0; i < 50; ++i) tween::Delay(0.1f).OnComplete([&] { ++storm; });
    });
    Run(1.25f);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(restarts, 4);
    EXPECT_EQ(storm, 64 * 50);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenLifetime, KillAllFromACallbackStopsTheRest) {
    int later = 0;
    tween::Delay(0.25f, [] { tween::KillAll(); });
    tween::Float(0, 1, 1, [&](float) { ++later; });
    Run(0.25f);
    const int at = later;
    Run(0.5f);
    EXPECT_EQ(later, at);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace rv
