/*
 * Checks the game-wide state held in Utilities: its reset to start values, the language table,
 * pausing and continuing, and the screen size in world units. The fixture registers its own tween
 * system with the test world, so that stepping frames can carry a continue from frozen time back
 * to full speed. Tests act through Utilities and read the result from rv::Time, which both share.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/core/Utilities.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

class GameState : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        world->AddSystem(&tweens);
    }
    void TearDown() override {
        // Tweens are killed while the system is still registered, so that none is left to change
        // state in the next test. The system then leaves the world before the fixture that owns it
        // is destroyed.
        rv::tween::KillAll();
        world->RemoveSystem(&tweens);
        GameTest::TearDown();
    }
    rv::TweenSystem tweens;
};

TEST_F(GameState, StartsAsAtProcessStart) {
    Utilities::currentGameState = GameStateInGame;
    Utilities::currentGameMode = GameModeDrive;
    Utilities::state.course.currentHopperSpeed = 6;
    Utilities::state.course.runsEnded = 2;
    Utilities::ResetForTests();
    // The course's speeds and run counters are game-wide too.
    EXPECT_FLOAT_EQ(Utilities::state.course.currentHopperSpeed, 3.5f);
    EXPECT_EQ(Utilities::state.course.runsEnded, 0);
    EXPECT_EQ(Utilities::currentGameState, GameStateNone);
    EXPECT_EQ(Utilities::currentGameMode, GameModeNone);
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    EXPECT_TRUE(Utilities::coins.Empty());
    EXPECT_TRUE(Utilities::perks.Empty());
    EXPECT_TRUE(Utilities::bubbles.Empty());
    EXPECT_FALSE(Utilities::lastRandomSkinKey.has_value());
    EXPECT_EQ(Utilities::hapticFeedback, nullptr);
}

TEST_F(GameState, SevenLanguagesInCodeOrder) {
    std::string codes;
    // A space follows each code, the last one too, so the expected string ends with a space.
    for (auto& [code, name] : Utilities::allLanguages) codes += code + " ";
    EXPECT_EQ(codes, "AR EN FR HI RU UK ZH ");
    EXPECT_EQ(Utilities::allLanguages.at("UK"), "Українська");
    EXPECT_EQ(Utilities::allLanguages.at("HI"), "हिन्दी");
}

TEST_F(GameState, PauseFreezesTimeAndContinueRampsItBackOnRealTime) {
    Utilities::currentGameState = GameStateInGame;
    Utilities::DoPause();
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    EXPECT_EQ(rv::Time::TimeScale(), 0.0f);
    // Half a second at 60 frames a second, as long as a whole ramp, shows that nothing raises the
    // scale during a pause.
    Frames(30);
    EXPECT_EQ(rv::Time::TimeScale(), 0.0f);

    Utilities::DoContinue();
    // Play resumes at once, while the game is still frozen.
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_EQ(rv::Time::TimeScale(), 0.0f);
    // A quarter of a second of real time: slow at first (ease-in), so a quarter of full speed.
    Frames(15);
    EXPECT_NEAR(rv::Time::TimeScale(), 0.25f, 0.02f);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    // The ramp fits a square over 30 frames: 15 frames give (15/30)² = 0.25, and 31 frames in all
    // are one past its end. The scale must then be exactly 1, not just near it.
    Frames(16);
    EXPECT_EQ(rv::Time::TimeScale(), 1.0f);
}

TEST_F(GameState, ContinueAtFullSpeedStaysAtFullSpeed) {
    // The state is set directly, without DoPause, so time was never frozen. Checking each of 40
    // frames would catch a ramp that dips to 0 first.
    Utilities::currentGameState = GameStatePaused;
    Utilities::DoContinue();
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        EXPECT_EQ(rv::Time::TimeScale(), 1.0f);
    }
}

TEST_F(GameState, APauseDuringTheRampHolds) {
    Utilities::DoPause();
    Utilities::DoContinue();
    Frames(12);  // 0.2 s into the ramp
    ASSERT_GT(rv::Time::TimeScale(), 0.0f);
    Utilities::DoPause();
    // 60 frames outlast what was left of the first ramp, so a ramp still running would show here.
    Frames(60);
    EXPECT_EQ(rv::Time::TimeScale(), 0.0f);
    EXPECT_EQ(Utilities::currentGameState, GameStatePaused);
    // And the next continue ramps from 0 again.
    Utilities::DoContinue();
    Frames(31);
    EXPECT_EQ(rv::Time::TimeScale(), 1.0f);
}

TEST_F(GameState, ScreenSizeInWorldUnits) {
    // No camera yet: a view 10 units high.
    rv::Screen::SetSize(1080, 1920);
    // 10 units high times 1080/1920 is 5.625 wide.
    EXPECT_FLOAT_EQ(Utilities::GetScreenSize().x, 5.625f);
    EXPECT_FLOAT_EQ(Utilities::GetScreenSize().y, 10.0f);

    rv::GameObject& camGO = world->CreateObject("Main Camera");
    camGO.SetTag("MainCamera");
    auto& cam = camGO.AddComponent<rv::Camera>();
    // The orthographic size is half the view's height, so 5 gives the same 10 units as without a
    // camera, and 3 below gives 6.
    cam.orthographicSize = 5;
    EXPECT_FLOAT_EQ(Utilities::GetScreenSize().x, 5.625f);
    EXPECT_FLOAT_EQ(Utilities::GetScreenSize().y, 10.0f);
    // Computed anew on every call.
    cam.orthographicSize = 3;
    rv::Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(Utilities::GetScreenSize().x, 6.0f * 1920.0f / 1080.0f);
    EXPECT_FLOAT_EQ(Utilities::GetScreenSize().y, 6.0f);
}

}  // namespace
}  // namespace rovanta
