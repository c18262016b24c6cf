// The coin counter on a small canvas: the balance on every frame, the X2 looks by the time left and
// the run's state, and paying coins.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/UiFactory.h"
#include "game/widgets/CoinButtonController.h"
#include "tests/game/menus/ScreenTest.h"

namespace rovanta {
namespace {

using namespace rv;

class CoinButton : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        world->RegisterScene("Counter", [](World& w) {
            MusicBox::AddToScene(w);
            GameObject& canvas = UiFactory::Canvas(w, "Canvas", 10);
            CoinButtonController::AddToCanvas(canvas, {0, 1}, {200, -80});
        });
        world->LoadSceneNow("Counter");
        Frames(1);
    }
    CoinButtonController& Ctl() { return *Object("Canvas/CoinButton").GetComponent<CoinButtonController>(); }
    std::string State() { return std::string(Object("Canvas/CoinButton").GetComponent<Animator>()->CurrentState()); }
};

TEST_F(CoinButton, TheLabelFollowsTheBalanceOnTheNextFrame) {
    EXPECT_EQ(State(), CoinButtonController::coinButtonIdleAnimName);
    EXPECT_EQ(TextOf("Canvas/CoinButton/CoinText"), "0");
    Utilities::UpdateCoinsCount(12345);
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/CoinButton/CoinText"), Utilities::GetCoinsCountString());
    EXPECT_NE(TextOf("Canvas/CoinButton/CoinText"), "12345");  // grouped
}

TEST_F(CoinButton, TheX2LookBlinksForItsLastTwoAndAHalfSecondsAndRestsOutsidePlay) {
    struct Case {
        bool x2;
        GameState state;
        float left;
        const char* expected;
    };
    const Case cases[] = {
        {true, GameStateInGame, 2.6f, CoinButtonController::coinButtonX2AnimName},
        {true, GameStateInGame, 2.5f, CoinButtonController::coinButtonBlinkAnimName},
        {true, GameStatePaused, 2.6f, CoinButtonController::coinButtonIdleAnimName},
        {true, GameStateInGame, 4.0f, CoinButtonController::coinButtonX2AnimName},  // continued
        {true, GameStateGameOver, 1.0f, CoinButtonController::coinButtonIdleAnimName},
        {false, GameStateInGame, 1.0f, CoinButtonController::coinButtonIdleAnimName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Utilities::isCoinX2 = c.x2;
        Utilities::currentGameState = c.state;
        Utilities::x2CoinPerkTimeDurationRemain = c.left;
        Frames(1);
        EXPECT_EQ(State(), c.expected);
        EXPECT_EQ(Ctl().lastAnimationName, c.expected);
    }
}

TEST_F(CoinButton, AStateIsStartedOnceAndRunsOn) {
    Utilities::isCoinX2 = true;
    Utilities::currentGameState = GameStateInGame;
    Utilities::x2CoinPerkTimeDurationRemain = 2.0f;
    Frames(1);
    auto* anim = Object("Canvas/CoinButton").GetComponent<Animator>();
    Frames(20);
    // Started once: a third of a second into a 0.3 s loop, not restarted every frame.
    EXPECT_GT(anim->NormalizedTime(), 1.0f);
}

TEST_F(CoinButton, PayingNothingSoundsAndJumpsButAddsNothing) {
    Utilities::UpdateCoinsCount(40);
    Ctl().UpdateCoinsWithSum(0);
    Frames(1);
    EXPECT_EQ(Utilities::GetCoinsCount(), 40);
    EXPECT_EQ(State(), CoinButtonController::coinButtonMoneyUpAnimName);
    EXPECT_TRUE(HasSound("coinsPurchase"));
    Seconds(0.6f);
    EXPECT_EQ(State(), CoinButtonController::coinButtonIdleAnimName);

    Ctl().UpdateCoinsWithSum(250);
    Frames(1);
    EXPECT_EQ(Utilities::GetCoinsCount(), 290);
    EXPECT_EQ(TextOf("Canvas/CoinButton/CoinText"), "290");
}

TEST_F(CoinButton, ATapWithoutASceneToOpenDoesNothing) {
    const int loads = world->SceneLoadCount();
    TapOn("Canvas/CoinButton");
    Frames(1);
    EXPECT_EQ(world->SceneLoadCount(), loads);
    EXPECT_EQ(Utilities::GetPreviousSceneName(), "");
}

}  // namespace
}  // namespace rovanta
