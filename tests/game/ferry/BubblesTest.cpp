// The falling bubbles: what scores (a first touch of something solid inside the screen's width, in
// play), the burst, what a landing after game over does, and how they fade under Defence.
#include "tests/game/ferry/FerrySceneFixture.h"

namespace rovanta::test {
namespace {

using rv::GameObject;

class Bubbles : public FerrySceneTest {
protected:
    void SetUp() override {
        FerrySceneTest::SetUp();
        StartScene();
        NoBubbles();
        Park(1);     // the ferry waits at the left, out of the way
        Seconds(3);  // the strip now reaches well left of the screen
    }
    static BubbleScript& Script(GameObject& b) { return *b.GetComponent<BubbleScript>(); }
    static float Alpha(GameObject& b) { return b.GetComponent<rv::MeshRenderer>()->color.a; }
};

TEST_F(Bubbles, ALandingOnTheWavesScoresOnceAndBurstsHalfASecondLater) {
    rv::Handle<GameObject> b(&Drop(12, 9));
    for (int i = 0; i < 120 && !Script(*b).isScored; ++i) Frames(1);
    ASSERT_TRUE(Script(*b).isScored);
    EXPECT_EQ(canvas().GetCurrentScore(), 1);
    EXPECT_NE(world->Find("PlusOne"), nullptr) << "a plus-one pops up";
    Seconds(0.3f);
    EXPECT_TRUE(b) << "it rests a moment";
    EXPECT_EQ(canvas().GetCurrentScore(), 1) << "bouncing on scores nothing more";
    Seconds(0.3f);
    EXPECT_FALSE(b) << "burst";
    EXPECT_EQ(Utilities::bubbles.Count(), 0);
    EXPECT_NE(world->Find("BubbleBoom"), nullptr);
    Seconds(0.6f);
    EXPECT_EQ(world->Find("BubbleBoom"), nullptr) << "the burst goes too";
}

TEST_F(Bubbles, TwoBubblesMeetingInTheAirBothScore) {
    GameObject& low = Drop(12, 8.6f, SmallBubbleSize, 0, 0.0f);  // hangs
    GameObject& high = Drop(12.5f, 14);
    for (int i = 0; i < 120 && !Script(high).isScored; ++i) Frames(1);
    EXPECT_TRUE(Script(low).isScored);
    EXPECT_TRUE(Script(high).isScored);
    EXPECT_EQ(canvas().GetCurrentScore(), 2);
    Seconds(0.7f);
    EXPECT_EQ(Utilities::bubbles.Count(), 0) << "both burst";
}

TEST_F(Bubbles, ALandingWithItsCentreOffTheScreenDoesNotScore) {
    GameObject& b = Drop(-2.0f, 8);
    Seconds(1.5f);
    EXPECT_FALSE(Script(b).isScored);
    EXPECT_EQ(canvas().GetCurrentScore(), 0);
}

TEST_F(Bubbles, ALandingAfterGameOverTurnsItHarmlessWithoutAPointOrABurst) {
    Utilities::currentGameState = GameStateGameOver;
    rv::Handle<GameObject> b(&Drop(12, 9));
    Seconds(2);
    ASSERT_TRUE(b) << "it does not burst";
    EXPECT_TRUE(Script(*b).isScored);
    EXPECT_EQ(canvas().GetCurrentScore(), 0);
    Seconds(1);
    EXPECT_LT(Alpha(*b), 0.35f) << "and dims like a scored one";
}

TEST_F(Bubbles, DefenceFadesUnscoredBubblesAndTheyBlinkInItsLastThreeSeconds) {
    GameObject& b = Drop(12, 40, SmallBubbleSize, 0, 0.0f);  // far above, never landing
    Seconds(0.5f);
    EXPECT_NEAR(Alpha(b), 1, 1e-3);
    Utilities::currentHopperState = HopperStateDefence;
    Utilities::lastPerkTimeDurationRemain = 6;
    Seconds(1);
    EXPECT_NEAR(Alpha(b), BubbleScript::kFadedAlpha, 0.02f) << "faded while Defence has time";
    EXPECT_FALSE(Script(b).isBlinking);
    Seconds(2.2f);  // 3 seconds or less left: it blinks, solid and fading by turns
    EXPECT_TRUE(Script(b).isBlinking);
    float lo = 1, hi = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        lo = std::min(lo, Alpha(b));
        hi = std::max(hi, Alpha(b));
    }
    EXPECT_GT(hi, 0.85f);
    EXPECT_LT(lo, 0.45f);
    // A bubble made in the last seconds blinks from its first frame; after Defence one is solid.
    GameObject& late = Drop(6, 40, SmallBubbleSize, 0, 0.0f);
    Frames(2);
    EXPECT_TRUE(Script(late).isBlinking);
    Seconds(3);
    EXPECT_EQ(Utilities::currentHopperState, HopperStateNone);
    GameObject& after = Drop(18, 40, SmallBubbleSize, 0, 0.0f);
    Seconds(0.5f);
    EXPECT_FALSE(Script(after).isBlinking);
    EXPECT_NEAR(Alpha(after), 1, 1e-3);
}

TEST_F(Bubbles, ABubbleTakenByTheBoundaryLeavesTheList) {
    // Off the right end of the strip it falls past the waves into the boundary below the screen.
    GameObject& b = Drop(250, 8);
    rv::Handle<GameObject> h(&b);
    Seconds(4);
    EXPECT_FALSE(h);
    EXPECT_EQ(Utilities::bubbles.Count(), 0);
}

}  // namespace
}  // namespace rovanta::test
