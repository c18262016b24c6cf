// Coin patterns, the Magnet's capture borders in both modes, the coin looks under X2, perk types,
// the object pool, and obstacles fading and blinking under Defence.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/drive/ObstacleScript.h"
#include "game/play/CoinController.h"
#include "game/play/ObjectPool.h"
#include "game/play/PerkController.h"
#include "tests/game/drive/DriveSceneFixture.h"

namespace rovanta::test {
namespace {

using rv::GameObject;
using rv::Vec2;

// Starts each test in a running drive scene with the course frozen and the hopper far above it, so
// that the coins, perks and walls a test places are the ones it measures.
class CoinsAndPerks : public DriveSceneTest {
protected:
    void SetUp() override {
        DriveSceneTest::SetUp();
        StartScene();
        FreezeCourse();
        hopperGO().transform().SetPosition({1, 60, 0});  // out of reach
        Frames(1);
    }
    CoinGenerator& coins() { return *driver().coinGenerator; }
    std::vector<Vec2> CoinPositions() {
        std::vector<Vec2> out;
        Utilities::coins.ForEach([&](GameObject& c) {
            const rv::Vec3 p = c.transform().position();
            out.push_back({p.x, p.y});
        });
        // Sorted by x, then by y, so tests can index coins from left to right whatever order the
        // list visits them in. A block comes out column by column, each from the bottom up.
        std::sort(out.begin(), out.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        return out;
    }
    void ClearCoins() {
        Utilities::coins.DestroyAllAndClear();
        // The frame lets the removal finish before the next pattern is laid and counted.
        Frames(1);
    }
};

TEST_F(CoinsAndPerks, LinesBlocksAndWavesLayTheirCoinsWhereTheyBelong) {
    const Vec2 size = coins().CoinSize();
    ASSERT_GT(size.x, 0);
    const Vec2 at{30, 6};
    // A count of zero or below lays nothing, rather than failing or laying one coin.
    coins().GenerateLineCoin(at, 0.5f, 0);
    coins().GenerateLineCoin(at, 0.5f, -2);
    EXPECT_EQ(Utilities::coins.Count(), 0);
    coins().GenerateLineCoin(at, 0.5f, 1);
    ASSERT_EQ(CoinPositions().size(), 1u);
    EXPECT_NEAR(CoinPositions()[0].x, at.x, 1e-4);
    ClearCoins();

    coins().GenerateLineCoin(at, 0.5f, 5);
    auto line = CoinPositions();
    ASSERT_EQ(line.size(), 5u);
    // The line is centred on the given point, so the third of five coins stands on it. Neighbours
    // are one coin width plus the gap apart.
    EXPECT_NEAR(line[2].x, at.x, 1e-4);
    for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(line[i].x - line[i - 1].x, size.x + 0.5f, 1e-4);
    ClearCoins();

    // Four columns by three rows. The given height is that of the bottom row, and the top row is
    // two steps above it.
    coins().GenerateBlockCoin(at, 0.5f, 4, 3);
    auto block = CoinPositions();
    ASSERT_EQ(block.size(), 12u);
    float lowest = 1e9f, highest = -1e9f;
    for (Vec2 p : block) lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
    EXPECT_NEAR(lowest, at.y, 1e-4);
    EXPECT_NEAR(highest, at.y + 2 * (size.y + 0.5f), 1e-4);
    ClearCoins();

    coins().GenerateWaveCoin(at, 0.5f, 4);
    auto wave = CoinPositions();
    // A wave of 4 lays 2 × 4 + 1 = 9 coins, the even ones at the given height and the odd ones one
    // step above.
    ASSERT_EQ(wave.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(wave[i].y, i % 2 ? at.y + size.y + 0.5f : at.y, 1e-4) << i;
        if (i) {
            EXPECT_NEAR(wave[i].x - wave[i - 1].x, size.x + 0.5f, 1e-4);
        }
    }
    // The wave is centred half a step left of the point: its nine coins run from 4.5 steps left of
    // it to 3.5 steps right.
    EXPECT_NEAR((wave.front().x + wave.back().x) / 2, at.x - (size.x + 0.5f) / 2, 1e-3);
}

TEST_F(CoinsAndPerks, ABlockUnderACeilingPressesItsRowsThenLeavesOutWhatStillDoesNotFit) {
    const float h = coins().CoinSize().y;
    const Vec2 at{30, 5};
    // The ceiling limits the top edge of a coin, while rows are placed by their centres. So n rows
    // need at.y + h / 2 plus n - 1 steps of h and the gap. In the fourth case 2.5 units hold three
    // such steps at the smallest gap but not a fourth, which leaves four rows.
    struct Case {
        float ceiling;
        size_t rows;
        float gapLow, gapHigh;
    } cases[] = {
        {1e9f, 6, 0.5f, 0.5f},                                      // room enough: as laid without one
        {at.y + h / 2 + 5 * (h + 0.5f), 6, 0.5f, 0.5f},             // exactly enough
        {at.y + h / 2 + 5 * (h + 0.3f), 6, 0.3f, 0.3f},             // the rows closer, all of them kept
        {at.y + h / 2 + 2.5f, 4, CoinGenerator::kMinRowGap, 0.5f},  // closest, and two rows left out
        {at.y + h / 2, 1, 0, 0},                                    // room for the first row only
        {at.y, 0, 0, 0},                                            // not even that
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ceiling);
        coins().GenerateBlockCoin(at, 0.5f, 3, 6, c.ceiling);
        const auto laid = CoinPositions();
        ASSERT_EQ(laid.size(), 3 * c.rows);
        std::vector<float> rows;
        for (Vec2 p : laid) {
            EXPECT_LE(p.y + h / 2, c.ceiling + 1e-4f);
            // Coins of one row are gathered into a single height, with a small tolerance for
            // rounding.
            if (std::none_of(rows.begin(), rows.end(), [&](float y) { return std::abs(y - p.y) < 1e-4f; }))
                rows.push_back(p.y);
        }
        std::sort(rows.begin(), rows.end());
        ASSERT_EQ(rows.size(), c.rows);
        if (!rows.empty()) {
            EXPECT_NEAR(rows[0], at.y, 1e-4);
        }
        for (size_t i = 1; i < rows.size(); ++i) {
            // The free gap between two rows is the distance of their centres less one coin height.
            EXPECT_GE(rows[i] - rows[i - 1] - h, c.gapLow - 1e-4f);
            EXPECT_LE(rows[i] - rows[i - 1] - h, c.gapHigh + 1e-4f);
        }
        ClearCoins();
    }
}

TEST_F(CoinsAndPerks, DriveCoinsStayBelowTheHUDOnEveryScreenShape) {
    for (auto [w, hgt] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{2560, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        rv::Screen::SetSize(w, hgt);
        // The camera and the HUD need frames to follow the new screen size before they are
        // measured.
        Frames(2);
        // The HUD's lowest edge in the world: score, coin counter and pause button.
        float hudBottom = float(hgt);
        for (const char* path : {"RetryCanvas/HUDPanel/ScoreText", "RetryCanvas/HUDPanel/PauseButton",
                                 "RetryCanvas/HUDPanel/CoinButton"}) {
            GameObject* go = world->Find(path);
            ASSERT_NE(go, nullptr) << path;
            // The smallest lower edge of the three elements counts, so coins must stay below it
            // across the whole width, not just beneath the element itself.
            hudBottom = std::min(hudBottom, go->GetComponent<rv::RectTransform>()->ScreenRect().y);
        }
        const float ceiling = rv::Camera::Main()->ScreenToWorldPoint({0, hudBottom}).y;
        const float h = coins().CoinSize().y;
        size_t tallest = 0;
        for (int pattern = 0; pattern < 24; ++pattern) {
            // An expired timer makes the next frame drop a pattern. Repeating this 24 times gives
            // the tall blocks a chance to come up among the others.
            driver().generateCoinsTimeLeft = 0;
            Frames(1);
            const auto laid = CoinPositions();
            ASSERT_FALSE(laid.empty());
            std::vector<float> rows;
            for (Vec2 p : laid) {
                EXPECT_LT(p.y + h / 2, ceiling);
                if (std::none_of(rows.begin(), rows.end(), [&](float y) { return std::abs(y - p.y) < 1e-4f; }))
                    rows.push_back(p.y);
            }
            // The tallest pattern is kept for each screen shape. Only 2560 by 720 is wider than
            // twice its height, so it alone is held to three rows instead of four.
            tallest = std::max(tallest, rows.size());
            ClearCoins();
        }
        // Tall blocks came, pressed under the HUD (at 16:9 four of their rows fit, at 32:9 three).
        EXPECT_GE(tallest, w > 2 * hgt ? 3u : 4u);
    }
}

TEST_F(CoinsAndPerks, TheMagnetCapturesDriveCoinsInsideTheLeftOfTheViewAndFerryCoinsBelowTheHorizon) {
    Utilities::currentHopperState = HopperStateMagnet;
    // Time enough that the Magnet cannot run out during the test.
    Utilities::lastPerkTimeDurationRemain = 100;
    // The border lies at the view's width divided by 1.3: in a view 17.8 wide, at about 13.7. The
    // two coins stand 0.05 to either side of it, at the same height, so only x can decide.
    const float border = Utilities::GetScreenSize().x / 1.3f;
    GameObject* out = coins().GenerateCoin({border + 0.05f, 8});
    GameObject* in = coins().GenerateCoin({border - 0.05f, 8});
    Frames(1);
    EXPECT_FALSE(out->GetComponent<CoinController>()->isMagnetic);
    EXPECT_TRUE(in->GetComponent<CoinController>()->isMagnetic);
    ClearCoins();

    Utilities::currentGameMode = GameModeFerry;
    const float horizon = BackgroundController::GetHorizonLinePosition().y;
    // In ferry mode height decides instead. This coin is far to the left, where drive mode would
    // capture it, yet it stays free because it is above the horizon.
    GameObject* high = coins().GenerateCoin({2, horizon + 0.05f});
    GameObject* low = coins().GenerateCoin({15, horizon - 0.05f});
    Frames(1);
    EXPECT_FALSE(high->GetComponent<CoinController>()->isMagnetic);
    EXPECT_TRUE(low->GetComponent<CoinController>()->isMagnetic);
    // Capture also makes the body kinematic, so that gravity and forces no longer move the coin.
    EXPECT_TRUE(low->GetComponent<rv::Rigidbody2D>()->isKinematic());
}

TEST_F(CoinsAndPerks, ACapturedCoinFliesIntoTheVehicleAndCountsOnArrival) {
    Utilities::currentHopperState = HopperStateMagnet;
    Utilities::lastPerkTimeDurationRemain = 100;
    // A handle rather than a pointer, because the coin is destroyed on arrival and the handle then
    // tests false.
    rv::Handle<GameObject> coin(coins().GenerateCoin({8, 8}));
    Frames(1);
    ASSERT_TRUE(coin->GetComponent<CoinController>()->isMagnetic);
    // The Magnet running out does not let a captured coin go.
    Utilities::currentHopperState = HopperStateNone;
    Seconds(3);
    EXPECT_FALSE(coin);
    // Arrival has to do both: pay exactly one coin and take it off the shared list.
    EXPECT_EQ(Utilities::GetCoinsCount(), 1);
    EXPECT_EQ(Utilities::coins.Count(), 0);
}

TEST_F(CoinsAndPerks, CoinsShowTheX2LookAndBlinkInItsLastSeconds) {
    GameObject* coin = coins().GenerateCoin({30, 8});
    auto state = [&] { return std::string(coin->GetComponent<rv::Animator>()->CurrentState()); };
    Frames(1);
    EXPECT_EQ(state(), "CoinIdle");
    Utilities::isCoinX2 = true;
    // Five seconds left still show the steady look, and 2.5 are already in the blinking part.
    Utilities::x2CoinPerkTimeDurationRemain = 5;
    Frames(1);
    EXPECT_EQ(state(), "CoinX2");
    Utilities::x2CoinPerkTimeDurationRemain = 2.5f;
    Frames(1);
    EXPECT_EQ(state(), "CoinX2Blink");
    // 2.6 seconds outlast the 2.5 that remain, so the flag clears by itself and the coin must
    // return to its idle look.
    Seconds(2.6f);  // the hopper runs the X2 timer out
    EXPECT_FALSE(Utilities::isCoinX2);
    EXPECT_EQ(state(), "CoinIdle");
}

TEST_F(CoinsAndPerks, PerksShowTheirTypesLookAndTypeNoneKeepsTheTemplates) {
    struct Row {
        PerkType type;
        const char* look;
    };
    for (Row r : {Row{PerkTypeMagnet, "MagnetPerkIdle"}, Row{PerkTypeDefence, "DefencePerkIdle"},
                  Row{PerkTypeX2, "X2PerkIdle"}, Row{PerkTypeNone, ""}}) {
        GameObject* perk = driver().perkGenerator->GeneratePerk(r.type, {30, 8});
        EXPECT_EQ(perk->GetComponent<PerkController>()->perkType, r.type);
        EXPECT_EQ(perk->GetComponent<rv::Animator>()->CurrentState(), r.look);
    }
    // Nothing is cleared between the rows, so all four perks are still listed, the one of type
    // none included.
    EXPECT_EQ(Utilities::perks.Count(), 4);
}

TEST_F(CoinsAndPerks, ThePoolHandsOutFreeCopiesAndGrowsByOne) {
    ObjectPool pool;
    EXPECT_EQ(pool.GetPoolObject(), nullptr);  // nothing free and no template
    pool.SetupObject(*driver().coinGO, 2);
    ASSERT_EQ(pool.Count(), 2);
    GameObject* a = pool.GetPoolObject();
    ASSERT_NE(a, nullptr);
    // The pool hands out copies switched off, and the active flag is what marks one as taken. A
    // caller that asks twice without switching the first on gets the same object both times.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.GetPoolObject(), a);  // still free until the caller switches it on
    a->SetActive(true);
    GameObject* b = pool.GetPoolObject();
    EXPECT_NE(b, a);
    b->SetActive(true);
    // Both copies are in use, so the pool makes a third instead of returning null.
    GameObject* c = pool.GetPoolObject();
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(pool.Count(), 3);
    // Switching a copy off is all it takes to give it back, and the pool reuses it before growing.
    a->SetActive(false);
    EXPECT_EQ(pool.GetPoolObject(), a);
}

TEST_F(CoinsAndPerks, ObstaclesTurnTranslucentUnderDefenceAndBlinkInItsLastThreeSeconds) {
    GameObject& wall = Place(driver().wallGO, {12, 4});
    auto alpha = [](GameObject& g) { return g.GetComponent<rv::SpriteRenderer>()->color.a; };
    Frames(2);
    EXPECT_FLOAT_EQ(alpha(wall), 1);
    Utilities::currentHopperState = HopperStateDefence;
    Utilities::lastPerkTimeDurationRemain = 6;
    // By 4.5 seconds left the fade has settled at 0.3, and blinking has not begun.
    Seconds(1.5f);
    EXPECT_NEAR(alpha(wall), 0.3f, 0.01f);
    Seconds(1.6f);  // 2.9 s left: blinking
    EXPECT_TRUE(wall.GetComponent<ObstacleScript>()->isBlinking);
    float lo = 1, hi = 0;
    // A single frame could catch any point of the blink, so the lowest and highest alpha over 40
    // frames are compared. That takes about two thirds of a second, which leaves some 2.2 seconds
    // of Defence.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        lo = std::min(lo, alpha(wall));
        hi = std::max(hi, alpha(wall));
    }
    EXPECT_GT(hi, 0.9f);
    EXPECT_LT(lo, 0.45f);
    Seconds(3);  // Defence is over
    ASSERT_EQ(Utilities::currentHopperState, HopperStateNone);
    // A wall placed after Defence has ended must start opaque and stay so, with nothing carried
    // over from the one that blinked.
    GameObject& later = Place(driver().wallGO, {14, 4});
    Seconds(1);
    EXPECT_FALSE(later.GetComponent<ObstacleScript>()->isBlinking);
    EXPECT_FLOAT_EQ(alpha(later), 1);
}

}  // namespace
}  // namespace rovanta::test
