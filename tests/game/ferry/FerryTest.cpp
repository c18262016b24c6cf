// The ferry: it rides the waves, follows a drag with its grab offset and stays on the screen, blows
// the breeze on fast drags, ends the run under an unscored bubble, and takes coins and perks.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/play/PerkController.h"
#include "tests/game/ferry/FerrySceneFixture.h"

namespace rovanta::test {
namespace {

using rv::GameObject;

class Ferry : public FerrySceneTest {
protected:
    void SetUp() override {
        FerrySceneTest::SetUp();
        StartScene();
        NoBubbles();
        Seconds(1);
    }
    float FerryY() { return ferryGO().transform().position().y; }
    /// A bubble lands on the ferry where it is; the game-over panel has settled when this returns.
    void SinkUnderABubble() {
        Drop(FerryX(), FerryY() + 4.5f, TinyBubbleSize);
        for (int i = 0; i < 120 && Utilities::currentGameState == GameStateInGame; ++i) Frames(1);
        ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
        Seconds(3);
    }
    /// The ferry's drawing on the screen, pixels up from the bottom-left.
    rv::Rect FerryOnScreen() {
        const rv::Rect b = ferryGO().GetComponent<rv::SpriteRenderer>()->GetBounds();
        const rv::Vec2 lo = Screen({b.x, b.y}), hi = Screen({b.x + b.w, b.y + b.h});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    bool Emitting(const rv::Handle<rv::ParticleSystem>& ps) { return ps->IsEmitting(); }
    // A pickup of the scene's template right on the ferry.
    GameObject& PickupOnFerry(const rv::Handle<GameObject>& templ) {
        GameObject& p = world->Instantiate(*templ);
        p.transform().SetPosition(ferryGO().transform().position() + rv::Vec3{0, 0.3f, 0});
        p.GetComponent<rv::Rigidbody2D>()->SetBodyType(rv::RigidbodyType2D::Kinematic);
        p.SetActive(true);
        return p;
    }
    void TakePerk(PerkType type) {
        GameObject& p = PickupOnFerry(driver().perkGO);
        p.GetComponent<PerkController>()->UpdateWithType(type);
        Utilities::perks.Add(p);
        Frames(3);
    }
    std::string_view Aura() { return ferry().perkEffectGO->GetComponent<rv::Animator>()->CurrentState(); }
};

TEST_F(Ferry, StartsTwoThirdsOfItsWidthInAndRidesTheWaterLeaningWithIt) {
    const rv::Vec2 start = FerryController::GetStartPosition();
    EXPECT_NEAR(start.x, ferryGO().GetComponent<rv::SpriteRenderer>()->GetBounds().w * 2 / 3, 1e-4);
    EXPECT_NEAR(start.y, FerryGameScript::GetWavePosition().y, 1e-4);
    float lo = 1e9f, hi = -1e9f, tiltLo = 1e9f, tiltHi = -1e9f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        const rv::Vec3 p = ferryGO().transform().position();
        // Straight below the pivot, 0.28 down, lies the water.
        const rv::RaycastHit2D hit = rv::Physics2D::Raycast({p.x, p.y - 0.01f}, {0, -1}, 1,
                                                            rv::Physics2D::LayerBit(FerryScene::kWaveLayer));
        ASSERT_TRUE(hit) << "frame " << i;
        EXPECT_NEAR(hit.distance + 0.01f, FerryController::kWaterOffset, 0.06f) << "frame " << i;
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
        float tilt = ferryGO().transform().rotation();
        if (tilt > 180) tilt -= 360;
        tiltLo = std::min(tiltLo, tilt);
        tiltHi = std::max(tiltHi, tilt);
    }
    EXPECT_GT(hi - lo, 0.3f) << "it heaves over the crests";
    EXPECT_LT(tiltLo, -5);
    EXPECT_GT(tiltHi, 5) << "and leans both ways";
}

TEST_F(Ferry, FollowsTheDragByItsTravelAndStaysOnTheScreen) {
    const float x0 = FerryX();
    const float grabX = 10;  // far from the ferry: it does not jump there
    MouseAt({grabX, 2});
    EXPECT_NEAR(FerryX(), x0, 1e-4);
    EXPECT_NEAR(ferry().mouseFerryPosDiff, x0 - grabX, 1e-3);
    MouseAt({grabX + 2, 2});
    EXPECT_NEAR(FerryX(), x0 + 2, 1e-3);
    for (int i = 1; i <= 60; ++i) MouseAt({grabX + 2 + 0.5f * float(i), 2});
    EXPECT_FLOAT_EQ(FerryX(), W()) << "held at the right edge";
    for (int i = 1; i <= 120; ++i) MouseAt({grabX + 32 - 0.5f * float(i), 2});
    EXPECT_FLOAT_EQ(FerryX(), 0) << "held at the left edge";
    MouseUp();
    EXPECT_EQ(ferry().mouseFerryPosDiff, 0) << "let go";
    // The phone: a finger does the same.
    rv::Input::SetPlatform(rv::RuntimePlatform::Android);
    rv::Input::BeginFrame(kFrame);
    rv::Input::FingerDown(0, Screen({5, 2}));
    world->Step(kFrame);
    rv::Input::BeginFrame(kFrame);
    rv::Input::FingerMove(0, Screen({8, 2}));
    world->Step(kFrame);
    EXPECT_NEAR(FerryX(), 3, 1e-3);
    // A slow drag: the finger rests a frame or two between its steps, and the ferry still goes all
    // the way it travels (a rest that let go would lose each next step).
    for (float x : {9.0f, 10.0f, 11.0f}) {
        for (int rest = 0; rest < 2; ++rest) {
            rv::Input::BeginFrame(kFrame);
            world->Step(kFrame);
        }
        rv::Input::BeginFrame(kFrame);
        rv::Input::FingerMove(0, Screen({x, 2}));
        world->Step(kFrame);
        EXPECT_NEAR(FerryX(), x - 5, 1e-3) << x;
    }
    rv::Input::BeginFrame(kFrame);
    rv::Input::FingerUp(0, Screen({11, 2}));
    world->Step(kFrame);
    EXPECT_EQ(ferry().mouseFerryPosDiff, 0) << "let go";
}

TEST_F(Ferry, FastDragsBlowTheBreezeBehindTheFerryOnly) {
    struct Case {
        float step;
        bool left, right;
    };
    const Case cases[] = {{0.2f, false, false}, {-0.3f, false, false}, {0.5f, true, false}, {-0.5f, false, true}};
    for (const Case& c : cases) {
        Park(W() / 2);
        float x = 5;
        for (int i = 0; i < 6; ++i, x += c.step) MouseAt({x, 2});
        EXPECT_EQ(Emitting(ferry().leftBreeze), c.left) << "step " << c.step;
        EXPECT_EQ(Emitting(ferry().rightBreeze), c.right) << "step " << c.step;
        EXPECT_EQ(ferry().isLeftBreeze, c.left);
        EXPECT_EQ(ferry().isRightBreeze, c.right);
        MouseUp();
        EXPECT_FALSE(ferry().isLeftBreeze || ferry().isRightBreeze) << "letting go stops it";
    }
}

TEST_F(Ferry, AnUnscoredBubbleLandingOnItEndsTheRunOnceAScoredOneDoesNot) {
    const rv::Vec3 p = ferryGO().transform().position();
    GameObject& scored = Drop(p.x, p.y + 3.5f, TinyBubbleSize);
    Frames(1);
    scored.GetComponent<BubbleScript>()->isScored = true;
    Seconds(1);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    Destroy(scored);
    Frames(1);

    Drop(FerryX(), p.y + 4.5f, TinyBubbleSize);
    for (int i = 0; i < 90 && Utilities::currentGameState == GameStateInGame; ++i) Frames(1);
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
    EXPECT_TRUE(ferry().smokeGO->activeSelf());
    Frames(2);
    EXPECT_EQ(FerryGameScript::runsEnded, 1);
    // A second bubble after the game is over changes nothing.
    Drop(FerryX(), p.y + 4.5f, TinyBubbleSize);
    Seconds(1);
    EXPECT_EQ(Utilities::currentGameState, GameStateGameOver);
    EXPECT_EQ(FerryGameScript::runsEnded, 1);
}

TEST_F(Ferry, DefenceLetsABubbleLandOnIt) {
    Utilities::currentHopperState = HopperStateDefence;
    Utilities::lastPerkTimeDurationRemain = 12;
    const rv::Vec3 p = ferryGO().transform().position();
    Drop(p.x, p.y + 4.5f, TinyBubbleSize);
    Seconds(1.5f);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
}

TEST_F(Ferry, CoinsPayInPlayTwiceUnderX2AndNothingAfterGameOver) {
    const int before = Utilities::GetCoinsCount();
    Utilities::coins.Add(PickupOnFerry(driver().coinGameObject));
    Frames(3);
    EXPECT_EQ(Utilities::GetCoinsCount(), before + 1);
    EXPECT_EQ(Utilities::coins.Count(), 0);
    TakePerk(PerkTypeX2);
    EXPECT_TRUE(Utilities::isCoinX2);
    Utilities::coins.Add(PickupOnFerry(driver().coinGameObject));
    Frames(3);
    EXPECT_EQ(Utilities::GetCoinsCount(), before + 3);
    Utilities::currentGameState = GameStateGameOver;
    Utilities::coins.Add(PickupOnFerry(driver().coinGameObject));
    Frames(3);
    EXPECT_EQ(Utilities::GetCoinsCount(), before + 3);
    EXPECT_EQ(Utilities::coins.Count(), 0) << "it splashes all the same";
}

TEST_F(Ferry, DefenceTakenDuringMagnetReplacesItAndTheAuraBlinksAtTheEnd) {
    TakePerk(PerkTypeMagnet);
    EXPECT_EQ(Utilities::currentHopperState, HopperStateMagnet);
    EXPECT_EQ(Aura(), "MagnetEffectIdle");
    Seconds(3);
    TakePerk(PerkTypeDefence);
    EXPECT_EQ(Utilities::currentHopperState, HopperStateDefence);
    EXPECT_NEAR(Utilities::lastPerkTimeDurationRemain, 12, 0.1f) << "the clock starts again";
    EXPECT_EQ(Aura(), "DefenceEffectIdle");
    Seconds(9.3f);
    EXPECT_EQ(Aura(), "DefenceEffectIdle");
    Seconds(0.5f);
    EXPECT_EQ(Aura(), "DefenceEffectBlink") << "2.5 seconds or less left";
    Seconds(2.5f);
    EXPECT_EQ(Utilities::currentHopperState, HopperStateNone);
    EXPECT_EQ(Aura(), "PerkEffectHidden");
    EXPECT_EQ(Utilities::perks.Count(), 0);
}

TEST_F(Ferry, AReplayPutsItBackAtTheStartAndChoosesTheSkinAgain) {
    Park(12);
    Utilities::currentGameState = GameStateGameOver;
    Frames(2);
    Utilities::UpdateLastSelectedSkin("cherry_skin_key");
    Utilities::currentGameState = GameStateNewGame;
    Frames(1);
    // Two thirds of its width in (a lean widens its bounds a little).
    EXPECT_NEAR(FerryX(), ferryGO().GetComponent<rv::SpriteRenderer>()->sprite->worldSize().x * 2 / 3, 0.15f);
    Frames(2);
    EXPECT_TRUE(ferry().isSkinUpdated);
    const auto* sr = ferryGO().GetComponent<rv::SpriteRenderer>();
    EXPECT_EQ(sr->sprite, rv::Sprites::Load("Ferry Scene/Skins/cherry_skin_key/ferry"));
}

// On a phone turned to portrait, the game-over panel lays itself around the sunk ferry: the card in
// the sky above it, the replay button in the water below it.
TEST_F(Ferry, OnAPortraitScreenTheGameOverPanelLeavesTheFerryInSight) {
    rv::Screen::SetSize(720, 1280);
    Frames(2);
    SinkUnderABubble();
    ASSERT_FALSE(HasFatalFailure());
    const rv::Rect hull = FerryOnScreen();
    const rv::Rect card = ScreenRectOf("RetryCanvas/RetryPanel/DashboardPanel/Card");
    const rv::Rect replay = ScreenRectOf("RetryCanvas/RetryPanel/ReplayButton");
    EXPECT_GT(card.y, hull.y + hull.h);
    EXPECT_LT(replay.y + replay.h, hull.y);
    EXPECT_GT(replay.y, 0);
    EXPECT_LT(card.y + card.h, 1280);
}

// On a landscape screen a ferry sunk mid-screen stays in sight: the game-over panel steps aside into
// the wider room beside it, and the home button keeps its corner. Sunk near an edge, the ferry is
// clear of the panel, which keeps the middle.
TEST_F(Ferry, OnALandscapeScreenTheGameOverPanelStepsAsideFromTheSunkFerry) {
    const struct {
        int w, h;
        float at;  // where the ferry sinks, a share of the view's width
        bool aside;
    } cases[] = {
        {1280, 720, 0.5f, true}, {1280, 720, 0.62f, true}, {1920, 1080, 0.4f, true},
        {1000, 720, 0.5f, true}, {2560, 1080, 0.5f, true}, {1280, 720, 0.08f, false},
    };
    auto overlap = [](rv::Rect a, rv::Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.at);
        rv::Screen::SetSize(c.w, c.h);
        Frames(2);
        NoBubbles();
        Park(W() * c.at);
        SinkUnderABubble();
        ASSERT_FALSE(HasFatalFailure());
        // The panel's parts clear of the ferry and on the screen, the home button in its corner.
        auto expectInSight = [&](int w, int h) {
            const rv::Rect hull = FerryOnScreen();
            const rv::Rect card = ScreenRectOf("RetryCanvas/RetryPanel/DashboardPanel/Card");
            const rv::Rect replay = ScreenRectOf("RetryCanvas/RetryPanel/ReplayButton");
            const rv::Rect ribbon = ScreenRectOf("RetryCanvas/RetryPanel/NewBestPanel");
            for (rv::Rect r : {card, replay, ribbon}) {
                EXPECT_FALSE(overlap(r, hull));
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= float(w) && r.y + r.h <= float(h));
            }
            const rv::Rect home = ScreenRectOf("RetryCanvas/RetryPanel/BackButton");
            EXPECT_LT(home.x, float(w) * 0.1f);
            EXPECT_GT(home.y + home.h, float(h) * 0.9f);
            EXPECT_FALSE(overlap(home, card));
        };
        expectInSight(c.w, c.h);
        if (!c.aside) {
            EXPECT_EQ(world->Find("RetryCanvas/RetryPanel/DashboardPanel")
                          ->GetComponent<rv::RectTransform>()
                          ->anchoredPosition()
                          .x,
                      0);
        }
        // A window made narrower while the panel is up: it looks again.
        const int narrower = c.h * 3 / 2;
        rv::Screen::SetSize(narrower, c.h);
        Frames(2);
        SCOPED_TRACE(testing::Message() << "made " << narrower << " wide");
        expectInSight(narrower, c.h);

        TapOn("RetryCanvas/RetryPanel/ReplayButton");  // play again
        Frames(2);
        ASSERT_EQ(Utilities::currentGameState, GameStateInGame);
    }
}

}  // namespace
}  // namespace rovanta::test
