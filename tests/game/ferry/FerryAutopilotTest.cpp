// The built-in ferry player: where it waits, and whole runs through the input layer from a fresh
// installation (tutorial and replay included), with the mouse and with a finger.
#include "game/ferry/FerryAutopilot.h"
#include "tests/game/ferry/FerrySceneFixture.h"

namespace rovanta::test {
namespace {

using Landing = FerryAutopilot::Landing;

TEST(FerryAutopilotPlace, WaitsClearOfWhatComesDownAndNeverPassesUnderALandingBubble) {
    const float half = 1.3f;
    // Nothing coming: it stays. A bubble coming down on it: the nearer clear side.
    EXPECT_FLOAT_EQ(FerryAutopilot::SafeX(8, 0, 19.2f, half, {}), 8);
    const float right = FerryAutopilot::SafeX(8, 0, 19.2f, half, {{7.5f, 1.0f, 2.4f}});
    EXPECT_GE(right, 7.5f + 2.4f + half + FerryAutopilot::kMargin - 0.1f);
    EXPECT_LT(right, 12.5f);
    // Landing in a moment on its right, another coming down on it: it goes left, not under the first.
    const float left = FerryAutopilot::SafeX(8, 0, 19.2f, half, {{12, 0.1f, 2.4f}, {8, 0.8f, 2.4f}});
    EXPECT_LT(left, 8 - 2.4f - half);
    // No clear place at all: the one hit latest.
    EXPECT_GT(FerryAutopilot::FirstHit(8, 8, half, {{8, 2.0f, 30}}), 1.9f);
}

class FerryAutopilotRun : public FerrySceneTest {
protected:
    void Play(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            rv::Input::BeginFrame(kFrame);
            pilot.BeforeFrame(*world);
            world->Step(kFrame);
        }
    }
    FerryAutopilot pilot;
};

TEST_F(FerryAutopilotRun, WalksTheTutorialAndScoresWithTheMouse) {
    StartScene(true);
    Play(45);
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateNone);
    EXPECT_EQ(rv::Prefs::GetInt(Constants::IsShowedFerryTutorialKey), 1);
    EXPECT_GE(std::max(canvas().GetCurrentScore(), FerryGameScript::bestScoreOfProcess), 15);
    EXPECT_GT(pilot.dragFrames(), 30);
}

TEST_F(FerryAutopilotRun, PlaysWithAFingerOnThePhone) {
    rv::Input::SetPlatform(rv::RuntimePlatform::Android);
    StartScene();
    Play(30);
    EXPECT_GE(std::max(canvas().GetCurrentScore(), FerryGameScript::bestScoreOfProcess), 15);
}

TEST_F(FerryAutopilotRun, ItsFirstRunPassesFortyThenItSlipsAndReplays) {
    StartScene();
    Play(4 * 60);
    EXPECT_GE(FerryGameScript::bestScoreOfProcess, 40);
    EXPECT_GE(FerryGameScript::runsEnded, 2);
    EXPECT_GE(pilot.slipsMade(), 1);
    EXPECT_GT(Utilities::GetCoinsCount(), 0);
}

}  // namespace
}  // namespace rovanta::test
