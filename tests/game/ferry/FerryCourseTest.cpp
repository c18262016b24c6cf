// The ferry course: bubbles released by the score's table, the size table, the wave strip, the
// new-best label, the coin and perk clocks, and what the tutorial holds back.
#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/ferry/FerrySceneFixture.h"

namespace rovanta::test {
namespace {

using rv::GameObject;

// Left edge in world units, taken from the drawn bounds, so the strip tests can compare edges
// without knowing where a wave's origin lies.
float LeftEdge(const GameObject& wave) { return wave.GetComponent<rv::SpriteRenderer>()->GetBounds().x; }

// Every test here begins one frame into a run with the tutorial marked as seen. The course is
// releasing its own bubbles by then, so a test that counts or places them calls NoBubbles first.
class FerryCourse : public FerrySceneTest {
protected:
    void SetUp() override {
        FerrySceneTest::SetUp();
        StartScene();
    }
};

TEST(FerryReleaseTable, EachScoreBandReleasesUpToItsCountAtItsSize) {
    struct Row {
        int score, live;
        std::optional<BubbleSize> size;
    };
    // The rows stand on both sides of each limit. One live bubble is the cap up to score 2, two
    // from 3 to 13, three from 14 on: at 13 with two live nothing is released, at 14 with two live
    // a Small one is. The draw is held at 5, which matters only above score 20, where it means
    // Small.
    const Row rows[] = {
        {0, 0, SmallBubbleSize},  {2, 0, SmallBubbleSize},  {2, 1, std::nullopt},     {3, 1, SmallBubbleSize},
        {5, 1, SmallBubbleSize},  {5, 2, std::nullopt},     {6, 1, MediumBubbleSize}, {13, 1, MediumBubbleSize},
        {13, 2, std::nullopt},    {14, 2, SmallBubbleSize}, {20, 2, SmallBubbleSize}, {20, 3, std::nullopt},
        {21, 2, SmallBubbleSize}, {21, 3, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FerryGameScript::BubbleToRelease(r.score, r.live, 5), r.size)
            << "score " << r.score << ", live " << r.live;
    // Above 20 the draw from 0 to 10 picks the size: one in eleven Tiny, one Medium, the rest Small.
    EXPECT_EQ(FerryGameScript::BubbleToRelease(21, 0, 0), TinyBubbleSize);
    EXPECT_EQ(FerryGameScript::BubbleToRelease(40, 1, 1), MediumBubbleSize);
    for (int r = 2; r <= 10; ++r) EXPECT_EQ(FerryGameScript::BubbleToRelease(30, 2, r), SmallBubbleSize);
}

// The scores must be tried in rising order, because SetScore only adds points and both passes
// share one scene.
TEST_F(FerryCourse, ASecondBubbleFollowsAtOnceFromScoreThreeNotBefore) {
    for (int score : {2, 4}) {
        // Clears what the course has released by itself and, in the second pass, the bubble left
        // hanging by the first, so that exactly one is live when the steps run.
        Utilities::bubbles.DestroyAllAndClear();
        SetScore(score);
        Drop(W() / 2, H() + 20, SmallBubbleSize, float(score), 0.0f);  // hangs high above the screen
        Step();
        Step();
        // At score 2 the hanging bubble already fills the cap of one. At 4 the cap is two, so a
        // single bubble joins it and the count stops there.
        EXPECT_EQ(Utilities::bubbles.Count(), score == 2 ? 1 : 2) << "score " << score;
    }
}

TEST_F(FerryCourse, SizesAreShareOfTheScreenWidthAndGravityGrowsWithTheScore) {
    NoBubbles();
    struct Row {
        BubbleSize size;
        float share, gravity;
    };
    const Row rows[] = {{TinyBubbleSize, 0.125f, 0.9f},
                        {SmallBubbleSize, 0.25f, 0.6f},
                        {MediumBubbleSize, 1 / 3.0f, 0.3f},
                        {BigBubbleSize, 0.5f, 0.1f},
                        {HugeBubbleSize, 1.0f, 0.1f}};
    // NoBubbles has taken away the driver's own generator, so the test makes one on the same
    // obstacle object.
    BubbleGenerator gen(*driver().obstacleGameObject);
    for (const Row& r : rows) {
        GameObject& b = *gen.GenerateBubble(r.size, 0);
        auto* soft = b.GetComponent<rv::SoftBody2D>();
        // The drawn width is the sprite's world size times the object's scale; neither alone gives
        // the share of the screen.
        EXPECT_NEAR(soft->sprite->worldSize().x * b.transform().localScale().x, W() * r.share, 1e-3) << r.size;
        EXPECT_FLOAT_EQ(soft->gravityScale(), r.gravity) << r.size;
        EXPECT_GT(b.transform().position().y, H()) << "made above the top edge";
    }
    // A hundred points add 0.1 to the Small size's starting gravity of 0.6.
    EXPECT_FLOAT_EQ(gen.GenerateBubble(SmallBubbleSize, 100)->GetComponent<rv::SoftBody2D>()->gravityScale(), 0.7f);
    // Five from the table and the one made for the gravity check: each generated bubble enters the
    // shared list by itself.
    EXPECT_EQ(Utilities::bubbles.Count(), 6);
    // Built when it starts, at its size: a Small one's ring is a quarter of the screen wide, less
    // its points' own width.
    Utilities::bubbles.DestroyAllAndClear();
    const auto* small = gen.GenerateBubble(SmallBubbleSize, 0)->GetComponent<rv::SoftBody2D>();
    Frames(1);
    ASSERT_TRUE(small->IsBuilt());
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < small->PointCount(); ++i) {
        lo = std::min(lo, small->Point(i)->transform().position().x);
        hi = std::max(hi, small->Point(i)->transform().position().x);
    }
    // The loop measures the centres of the ring's points, which lie inside the outline, so the
    // span is short of the full width by the share pointRadius. With a setting of 0.1 it would be
    // nine tenths of W() / 4.
    EXPECT_NEAR(hi - lo, W() / 4 * (1 - small->settings.pointRadius), 0.1f);
}

TEST_F(FerryCourse, ANewBubbleIsNeverMadeInsideALiveOne) {
    NoBubbles();
    const float y = H() + 2.4f;
    Drop(W() / 2, y, MediumBubbleSize, 0, 0.0f);
    // The place is drawn at random, so one good result proves little; forty draws are checked
    // against the same hanging bubble.
    for (int i = 0; i < 40; ++i) {
        const rv::Vec2 at = BubbleGenerator::ClearPlace(y, W() / 8, W());
        // Both bubbles are at the same height, so the horizontal distance alone must cover the two
        // radii: W() / 6 for the Medium one and W() / 8 for the new one, 7 units on a view 24
        // wide.
        EXPECT_GE(std::fabs(at.x - W() / 2), W() / 6 + W() / 8 - 1e-3f) << "draw " << i;
    }
}

TEST_F(FerryCourse, TheStripStopsAtGameOverAndAReplayLaysItAfreshOneWaveAStep) {
    Seconds(3);
    auto& d = driver();
    ASSERT_EQ(d.waves.size(), 4u);
    auto* rb = d.waves[0]->GetComponent<rv::Rigidbody2D>();
    EXPECT_NEAR(rb->velocity().x, -30 * 3.5f * rv::Time::FixedDeltaTime(), 1e-4) << "2.1 units a second at 50 steps";
    // Laid edge to edge; a wave gets its speed a step after it is laid, so each join opens by one
    // step of scroll.
    const float stepTravel = 30 * 3.5f * rv::Time::FixedDeltaTime() * rv::Time::FixedDeltaTime();
    // Each gap is 2.1 units a second times a step of 0.02 s, or 0.042 units. A larger one would
    // show as a break in the sea, a negative one as an overlap.
    for (size_t i = 1; i < d.waves.size(); ++i) {
        const float rightOfLast = LeftEdge(*d.waves[i - 1]) +
                                  d.waves[i - 1]->GetComponent<rv::SpriteRenderer>()->GetBounds().w;
        EXPECT_NEAR(LeftEdge(*d.waves[i]) - rightOfLast, stepTravel, 1e-3);
    }

    Utilities::currentGameState = GameStateGameOver;
    Step();
    // Read only after a step has let the driver see the game over, so the comparison covers
    // standing time alone.
    const float x = d.waves[0]->transform().position().x;
    Seconds(1);
    EXPECT_FLOAT_EQ(d.waves[0]->transform().position().x, x) << "the strip stands";

    Utilities::currentGameState = GameStateNewGame;
    Step();
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_TRUE(d.waves.empty()) << "the old strip is gone";
    for (size_t n = 1; n <= 4; ++n) {
        Step();
        EXPECT_EQ(d.waves.size(), n) << "one wave a step";
        if (n == 1) {
            // Checked in the very step that lays it, before the wave has any speed; a step later
            // it would already have scrolled left.
            EXPECT_NEAR(LeftEdge(*d.waves[0]), 0, 1e-4) << "the first starts at the left edge";
        }
    }
    EXPECT_NEAR(d.waves[0]->transform().position().y, FerryGameScript::GetWavePosition().y, 1e-4);
    Step();
    EXPECT_EQ(d.waves.size(), 4u) << "then it holds four";
}

TEST_F(FerryCourse, TheNewBestLabelShowsOnceWhenTheScoreFirstPassesTheBest) {
    NoBubbles();
    // With a best of 5, a score of 5 only equals it and must show nothing; 6 is the first that
    // passes it.
    Utilities::UpdateBestLocalScore(5);
    GameObject& label = *driver().newscoreGO;
    SetScore(5);
    Step();
    EXPECT_FALSE(label.activeSelf());
    SetScore(6);
    Step();
    ASSERT_TRUE(label.activeSelf());
    EXPECT_GT(label.transform().position().x, W()) << "it comes in from beyond the right edge";
    const float x = label.transform().position().x;
    Step();
    // The label moves at half of 3.5 units a second, 0.035 units in a step of 0.02 s.
    EXPECT_NEAR(label.transform().position().x, x - 3.5f * rv::Time::FixedDeltaTime() * 0.5f, 1e-4);
    SetScore(7);
    Step();
    EXPECT_TRUE(driver().alreadyDisplayedHighscoreLabel);

    // A run that goes from 5 to 7 within one step never shows it.
    Utilities::currentGameState = GameStateGameOver;
    Step();
    EXPECT_FALSE(label.activeSelf()) << "hidden at game over";
    Utilities::currentGameState = GameStateNewGame;
    Frames(2);
    SetScore(5);
    Step();
    SetScore(7);
    // The label is tied to the score standing exactly one above the best when a step looks. Here 6
    // is never seen, so neither the label nor its flag may change, however many steps follow.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_FALSE(label.activeSelf());
    EXPECT_FALSE(driver().alreadyDisplayedHighscoreLabel);
}

TEST_F(FerryCourse, AFreshInstallationNeverShowsTheNewBestLabel) {
    NoBubbles();
    // With no best stored, 1 is the score that would pass a best of zero, so this is where the
    // label would wrongly appear.
    SetScore(1);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_FALSE(driver().newscoreGO->activeSelf());
}

TEST_F(FerryCourse, TheFirstPerkFallsAfterTenSecondsAndTheNextRunWaitsTheLastDrawnInterval) {
    NoBubbles();
    Seconds(9.9f);
    EXPECT_EQ(Utilities::perks.Count(), 0);
    Seconds(0.2f);
    ASSERT_EQ(Utilities::perks.Count(), 1);
    const GameObject& perk = *Utilities::perks.Snapshot()[0];
    EXPECT_GT(perk.transform().position().y, H()) << "it starts above the top edge";
    // The wait for the second perk is drawn when the first one falls, and the value is kept to
    // compare with the one after the new game.
    const float next = driver().perksGenerationTimestamp;
    EXPECT_GE(next, 15);
    EXPECT_LE(next, 25);

    Utilities::currentGameState = GameStateNewGame;
    Frames(2);
    EXPECT_EQ(Utilities::perks.Count(), 0);
    EXPECT_FLOAT_EQ(driver().perksGenerationTimestamp, next) << "not drawn again at a new game";
    // The perk clock starts again with the new game while the interval stays. The two waits close
    // in on it from both sides: nothing just before the drawn time, a perk just after.
    Seconds(next - 0.2f);
    EXPECT_EQ(Utilities::perks.Count(), 0);
    Seconds(0.4f);
    EXPECT_GE(Utilities::perks.Count(), 1);
}

TEST_F(FerryCourse, CoinBlocksFallFromAboveTheTopEdgeTenRowsHighIntoTheSea) {
    NoBubbles();
    int frames = 0;
    // Stops in the frame the block appears, so the coins are still above the top edge when their
    // places are checked. The limit keeps the loop finite if none comes.
    while (Utilities::coins.Empty() && frames < int(17.1f * 60)) {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, int(11.9f * 60)) << "not before 12 seconds";
    const auto coins = Utilities::coins.Snapshot();
    ASSERT_FALSE(coins.empty()) << "a block within 17 seconds";
    // The number of columns may vary, so only whole rows of ten are required.
    EXPECT_EQ(coins.size() % 10, 0u) << "ten rows";
    for (const GameObject* c : coins) {
        EXPECT_GE(c->transform().position().x, 0);
        EXPECT_LE(c->transform().position().x, W());
        EXPECT_GT(c->transform().position().y, H());
    }
    // Missed, they fall through the sea and are removed below the screen.
    Seconds(3);
    EXPECT_EQ(Utilities::coins.Count(), 0);
}

// The sky is stretched over any view; the sun on it must stay round, high on the right and inside
// the view, at the start and after a resize (a turned phone, a wide window).
TEST_F(FerryCourse, TheSunStaysRoundAndInTheSkyOnEveryScreenAndAfterAResize) {
    // The scene is built once and then resized from shape to shape, so each pass also checks that
    // the previous layout leaves nothing behind.
    for (auto [w, h] : {std::pair{1280, 720}, {720, 1280}, {540, 1170}, {2560, 720}, {800, 600}}) {
        rv::Screen::SetSize(w, h);
        Frames(1);
        const rv::Vec2 view = Utilities::GetScreenSize();
        const rv::Rect sun = world->Find("Sun")->GetComponent<rv::SpriteRenderer>()->GetBounds();
        const rv::Rect sky = world->Find("Sky")->GetComponent<rv::SpriteRenderer>()->GetBounds();
        EXPECT_NEAR(sun.w, sun.h, 1e-3f) << w << "x" << h;
        // The centre stands at 80.2% of the width or 1.2 units from the right edge, whichever is
        // further left. A view 19.2 wide gives 15.4; one 5 wide gives 3.8 instead of 4.01, which
        // keeps the disc inside a narrow view.
        EXPECT_NEAR(sun.x + sun.w / 2, std::min(view.x * 0.802f, view.x - 1.2f), 1e-3f) << w << "x" << h;
        EXPECT_GE(sun.x, 0) << w << "x" << h;
        EXPECT_LE(sun.x + sun.w, view.x) << w << "x" << h;
        EXPECT_LE(sun.y + sun.h, view.y + 1e-3f) << w << "x" << h;
        EXPECT_GE(sun.y, sky.y) << w << "x" << h;  // in the sky, above the far sea's foot
        EXPECT_NEAR(sky.w, view.x, 1e-3f) << w << "x" << h;
    }
}

// Unlike FerryCourse it starts no scene in SetUp, since each test must start its own with the
// tutorial on.
class FerryTutorialRun : public FerrySceneTest {};

TEST_F(FerryTutorialRun, HoldsBackBubblesCoinsAndPerksAndTheirClocks) {
    StartScene(true);
    EXPECT_EQ(Utilities::currentTutorialState, TutorialStateFerryIntroMessage);
    // Longer than the 10 seconds to a first perk and the 17 to a first coin block, so an unheld
    // clock would have fired by now.
    Seconds(30);
    EXPECT_EQ(Utilities::bubbles.Count(), 0);
    EXPECT_EQ(Utilities::coins.Count(), 0);
    EXPECT_EQ(Utilities::perks.Count(), 0);
    // Clocks still at zero mean the time spent reading does not count towards the first block or
    // perk.
    EXPECT_FLOAT_EQ(driver().lastCoinsSetGeneration, 0);
    EXPECT_FLOAT_EQ(driver().lastPerksGeneration, 0);
    EXPECT_EQ(driver().waves.size(), 4u) << "the waves scroll all the same";
    // The ferry takes no input meanwhile.
    const float x = FerryX();
    // The first call presses on the ferry itself and the rest drag 2.7 units to the right, a move
    // that would carry it along in play.
    for (int i = 0; i < 10; ++i) MouseAt({x + 0.3f * float(i), 5});
    EXPECT_FLOAT_EQ(FerryX(), x);
}

// On a portrait phone the tutorial card stands in the sky above the ferry, which stays in sight.
TEST_F(FerryTutorialRun, OnAPortraitPhoneTheCardLeavesTheFerryInSight) {
    for (auto [w, h] : {std::pair{540, 1170}, {390, 844}}) {
        // Set before the scene is built, so the card is laid out for the portrait shape from the
        // start.
        rv::Screen::SetSize(w, h);
        StartScene(true);
        Seconds(2.5f);
        const rv::Rect card =
            world->Find("RetryCanvas/TutorialPanel/Card")->GetComponent<rv::RectTransform>()->ScreenRect();
        const rv::Rect b = ferryGO().GetComponent<rv::SpriteRenderer>()->GetBounds();
        // The card's rectangle is in screen pixels and the ferry's bounds are in world units, so
        // the ferry's top edge is converted first. Screen y grows upwards: the card's lower edge
        // must lie above it.
        EXPECT_GT(card.y, Screen({b.x, b.y + b.h}).y) << w << "x" << h;
        EXPECT_LE(card.y + card.h, float(h)) << w << "x" << h;
    }
}

}  // namespace
}  // namespace rovanta::test
