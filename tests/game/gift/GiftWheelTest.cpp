// The daily gift wheel: its slowing rule and where it stops, the scene played through the input layer
// (tap, swipe, the prize of each kind, the way back), the prizes' draw rules, and a spin cut short by
// the game's end paid at the next start.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "game/core/Constants.h"
#include "game/core/FactModel.h"
#include "game/core/SkinModel.h"
#include "game/core/TextKeys.h"
#include "game/gift/GiftAutopilot.h"
#include "game/gift/GiftSceneController.h"
#include "game/gift/PendingGift.h"
#include "game/menus/MainSceneController.h"
#include "game/shop/DidYouKnowMessageController.h"
#include "tests/game/menus/ScreenTest.h"

namespace rovanta {
namespace {

using namespace rv;
using Gift = GiftSceneController;

// The tests hold the clock at this moment, so a countdown reads an exact value however many frames
// run: a spin gives 06:00:00 until a test moves the time itself.
constexpr int64_t kNoon = 1798372800;  // 2026-12-27 12:00:00 UTC
// The angle at which the wheel opens: the middle of the last of eight 45-degree sections, since
// 337.5 / 45 = 7.5, which is section 7. The predictions and the seeding below hold only for a spin
// that begins here.
constexpr float kStartAngle = 337.5f;
constexpr const char* kWheel = "GiftCanvas/WheelHolder/Wheel";
constexpr const char* kTake = "GiftCanvas/StarPanel/Card/TakeButton";
constexpr const char* kFactOk = "GiftCanvas/DidYouKnowMessagePanel/Card/OkButton";

// --- The wheel's rules ----------------------------------------------------------------------------

TEST(GiftWheelRules, TheSlowestSpinTurns1010DegreesIn213StepsAndStopsOnTenCoins) {
    // Each step turns the wheel by its speed in degrees and then slows it. From 360 that is 360 +
    // 60, then about 458.5 degrees while the speed falls from 10 to 3 by 0.1, 81 from 3 to 1 by
    // 0.05 and 50.5 from 1 to 0 by 0.01: 1010 in all.
    const Gift::SpinOutcome spin = Gift::PredictSpin(kStartAngle, 360);
    EXPECT_EQ(spin.steps, 213);
    EXPECT_NEAR(spin.turnedDegrees, 1010, 0.5);
    // The turn lowers the angle: 337.5 - 1010 = -672.5, and two full turns added give 47.5. That
    // lies just past the border at 45, so the section is 1. A small change to the slowing rule
    // would move the stop into section 0 and change the prize.
    EXPECT_NEAR(spin.stopAngle, 47.5f, 0.01f);
    EXPECT_EQ(spin.section, 1);
    EXPECT_EQ(Gift::kGifts[size_t(spin.section)], 10);
}

TEST(GiftWheelRules, EveryStartSpeedStopsWithinTheSpinsLengthsAndTurns) {
    int fewest = 1 << 30, most = 0;
    std::set<int> sections;
    // Both end speeds belong to the range, so the loop tries each whole speed that a spin can
    // start with.
    for (int speed = Gift::kMinStartSpeed; speed <= Gift::kMaxStartSpeed; ++speed) {
        const Gift::SpinOutcome spin = Gift::PredictSpin(kStartAngle, float(speed));
        fewest = std::min(fewest, spin.steps);
        most = std::max(most, spin.steps);
        EXPECT_GE(spin.turnedDegrees, 1009) << speed;
        EXPECT_LE(spin.turnedDegrees, 2926) << speed;
        sections.insert(spin.section);
    }
    // 209 is fewer than the 213 steps from a start speed of 360, so the step count does not simply
    // rise with the speed. What is left over where the slowing changes its rate adds or saves a
    // few steps.
    EXPECT_EQ(fewest, 209);
    EXPECT_EQ(most, 311);
    EXPECT_EQ(sections.size(), 8u);  // every prize can be won
}

// The cases sit on both sides of the points where the rate changes: 45 is still divided by six,
// while 44.9 loses 0.1; 3.01 loses 0.1, while 3 loses 0.05; 1 loses 0.01. The last case ends below
// zero, so code that waits for the stop has to test for a speed above zero, not for one equal to
// it.
TEST(GiftWheelRules, TheSpeedFallsBySixthsThenEvenly) {
    const struct {
        float from, to;
    } cases[] = {{360, 60},      {60, 10},   {45, 7.5f}, {44.9f, 44.8f},
                 {3.01f, 2.91f}, {3, 2.95f}, {1, 0.99f}, {0.005f, -0.005f}};
    for (const auto& c : cases) EXPECT_NEAR(Gift::SlowDown(c.from), c.to, 1e-5f) << c.from;
}

// --- The scene ---------------------------------------------------------------------------------------

class GiftWheel : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Utilities::SetUtcNowForTests(kNoon);
        RegisterScenes(*world);
        // As the menu's gift tap leaves it.
        Utilities::UpdatePreviousSceneName(Constants::MainScene);
    }
    void TearDown() override {
        // The tweens stop while the objects they move still exist; then the scene is replaced, and
        // only after that does the base class take down its own set-up.
        tween::KillAll();
        world->LoadSceneNow("EmptyScene");
        ScreenTest::TearDown();
    }
    // The wheel's first frames, and its opening fade, during which the overlay takes every touch.
    void OpenWheel() {
        world->LoadSceneNow(Constants::GiftScene);
        Frames(1);
        Seconds(0.6f);
    }
    Gift& Wheel() {
        Gift* g = world->FindComponent<Gift>();
        // A function that returns a reference cannot use the ASSERT macros, so a missing wheel is
        // recorded as a failure and a blank object is handed back. It is static so that the
        // reference stays valid after the return. The wheel is looked up anew on each call because
        // tests reload the scene.
        if (!g) ADD_FAILURE() << "the wheel has gone";
        static Gift none;
        return g ? *g : none;
    }
    float Angle() { return Object(kWheel).transform().localRotation(); }
    // A quick stroke across the screen's middle: down, one fast step, up.
    void Swipe(Vec2 step) {
        const Vec2 from{640, 300};
        // Down, move and up go in through separate Feed calls, so the whole travel falls into the
        // single move between the press and the release.
        Feed([&] { Input::FingerDown(1, from); });
        Feed([&] { Input::FingerMove(1, from + step); });
        Feed([&] { Input::FingerUp(1, from + step); });
    }
    // Seeds the generator so that the next spin from the start angle stops in `section`.
    static void SeedForSection(int section) {
        // Tries seeds until the first speed drawn leads to the wanted section. In these tests
        // section 0 is the skin, 4 the fact, and 1, 2, 3, 5 and 7 pay 10, 250, 100, 500 and 100
        // coins.
        for (uint64_t seed = 1; seed < 1000; ++seed) {
            random::Seed(seed);
            // This has to stay the same draw over the same range as the wheel's own, and the
            // wheel's has to be the first after the seeding. Any other draw in between would shift
            // the numbers and the wheel would stop elsewhere.
            const int speed = random::Range(Gift::kMinStartSpeed, Gift::kMaxStartSpeed + 1);
            if (Gift::PredictSpin(kStartAngle, float(speed)).section == section) {
                // The trial above has used up the first number, so the generator is seeded again
                // to hand that same number to the spin.
                random::Seed(seed);
                return;
            }
        }
        // A fatal failure here leaves only this helper; the calling test runs on with whatever
        // seed was tried last.
        FAIL() << "no seed stops in section " << section;
    }
    // Taps the wheel and runs physics-step frames until the wheel has stopped and paid.
    void SpinToTheEnd() {
        TapOn(kWheel);
        // The limit of 480 frames leaves room over the longest spin, 311 steps, and ends the wait
        // if the wheel never stops.
        for (int i = 0; i < 60 * 8 && !Wheel().isFinished; ++i) Frames(1);
        ASSERT_TRUE(Wheel().isFinished);
    }
    int BookedPrize() { return Prefs::GetInt(Constants::PendingGiftPrizeKey); }
};

TEST_F(GiftWheel, ItOpensWithThePointerInTheLastSectionAndLeavingUnspunKeepsTheGiftDue) {
    OpenWheel();
    EXPECT_FLOAT_EQ(Angle(), kStartAngle);
    // Section 7, under the pointer at the start, is worth 100 coins. The value can be read before
    // any spin because it follows from the angle alone.
    EXPECT_EQ(Wheel().GetWinningCoinsCount(), 100);
    EXPECT_EQ(TextOf("GiftCanvas/Title/TitleText"), Utilities::LocalizedString(TextKeys::kGiftTitle));
    EXPECT_EQ(TextOf("GiftCanvas/DescriptionText"), Utilities::LocalizedString(TextKeys::kGiftDescription));
    EXPECT_EQ(AlphaOf("GiftCanvas/StarPanel"), 0);
    Seconds(3);
    EXPECT_FLOAT_EQ(Angle(), kStartAngle);  // nothing turns it but a spin
    world->LoadSceneNow(Constants::MainScene);
    Frames(1);
    // The countdown starts with the spin and not with the visit, so an unspun wheel leaves it at
    // zero and nothing booked.
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "00:00:00");
    EXPECT_FALSE(Prefs::HasKey(Constants::PendingGiftPrizeKey));
}

TEST_F(GiftWheel, ATapSpinsOnceAndBooksItsPrizeWithTheCountdownAndMoreTapsOrSwipesDoNothing) {
    OpenWheel();
    TapOn(kWheel);
    ASSERT_TRUE(Wheel().alreadySpinned);
    // The button is switched off by the first tap. The direct call to OnWheelTapped further down
    // goes round the button and so checks that the method itself refuses a second spin.
    EXPECT_FALSE(Object(kWheel).GetComponent<Button>()->interactable);
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "06:00:00");
    // The prize the wheel will stop on is stored before it stops.
    const int booked = BookedPrize();
    // Zero stands here for no booking, so each prize, the skin and the fact included, needs a
    // value other than zero.
    EXPECT_NE(booked, 0);

    // Ten seconds pass so that a restart would show: a countdown begun again would read 06:00:00
    // instead of 05:59:50.
    Utilities::SetUtcNowForTests(kNoon + 10);
    TapOn(kWheel);
    Swipe({0, 200});
    Wheel().OnWheelTapped();
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "05:59:50");  // not restarted
    EXPECT_EQ(BookedPrize(), booked);
    for (int i = 0; i < 60 * 8 && !Wheel().isFinished; ++i) Frames(1);
    ASSERT_TRUE(Wheel().isFinished);
    // The spin is not seeded, so any prize may come. The comparison still holds for a skin or a
    // fact, because the table of gifts gives those a value of their own, and that value is what
    // gets booked.
    EXPECT_EQ(Wheel().GetWinningCoinsCount(), booked);
    EXPECT_FALSE(Prefs::HasKey(Constants::PendingGiftPrizeKey));  // paid
    // After the stop, too, the wheel stays where it stopped.
    const float stopped = Angle();
    Swipe({-200, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(Angle(), stopped);
}

TEST_F(GiftWheel, ASwipeAnywhereSpinsItInAnyDirection) {
    for (Vec2 step : {Vec2{0, 160}, Vec2{0, -160}, Vec2{160, 0}, Vec2{-160, 0}}) {
        OpenWheel();
        Swipe(step);
        EXPECT_TRUE(Wheel().alreadySpinned) << step.x << "," << step.y;
        // Each direction starts from an empty store. Emptying it also forgets the previous scene,
        // which is why that is set again.
        Utilities::DeleteAllKeys();
        Utilities::UpdatePreviousSceneName(Constants::MainScene);
    }
}

TEST_F(GiftWheel, EveryStartSpeedStopsInThePredictedSectionWhichIsThePrizeTheWheelNames) {
    OpenWheel();
    Gift& g = Wheel();
    Transform& wheel = Object(kWheel).transform();
    for (int speed = Gift::kMinStartSpeed; speed <= Gift::kMaxStartSpeed; ++speed) {
        wheel.SetLocalRotation(kStartAngle);
        // The multiplier is the speed left, in degrees for the next step. Setting it and calling
        // FixedUpdate by hand runs the real wheel without frames, taps or bookings, so the whole
        // range of speeds can be tried in one scene.
        g.multiplier = float(speed);
        int steps = 0;
        while (g.multiplier > 0) {
            g.FixedUpdate();
            ++steps;
        }
        const Gift::SpinOutcome predicted = Gift::PredictSpin(kStartAngle, float(speed));
        // The booking is made from the prediction while the player sees the real wheel, so the two
        // have to agree at every speed. One step more or less near a border would show one prize
        // and book another. The assertion ends the test at the first speed that differs.
        ASSERT_EQ(steps, predicted.steps) << speed;
        ASSERT_EQ(Gift::SectionAt(wheel.localRotation()), predicted.section) << speed;
        ASSERT_EQ(g.GetWinningCoinsCount(), Gift::kGifts[size_t(predicted.section)]) << speed;
        ASSERT_GE(steps, 209);
        ASSERT_LE(steps, 311);
    }
}

TEST_F(GiftWheel, ThePointerTicksAtBordersNeverTwiceRunningForOneSection) {
    OpenWheel();
    Gift& g = Wheel();
    g.alreadySpinned = true;  // the spin's state, without its booking
    g.multiplier = 500;
    // The count starts from the section the wheel already remembers, so only changes made during
    // this spin are counted.
    int ticks = 0, last = g.lastArrowShakeMadeForSection;
    bool shook = false;
    auto* pointer = Object("GiftCanvas/WheelHolder/Pointer").GetComponent<Animator>();
    while (g.multiplier > 0) {
        g.FixedUpdate();
        if (g.lastArrowShakeMadeForSection != last) {
            ++ticks;
            last = g.lastArrowShakeMadeForSection;
            // The animation is looked at in the very step that ticked and the result is kept, as
            // the shake may be over by the end of the spin.
            shook = shook || pointer->IsPlaying("ArrowShake");
        }
    }
    EXPECT_TRUE(shook);
    // About one tick per border passed: the wheel turns some five times past eight borders.
    EXPECT_GT(ticks, 20);
    // The first two steps turn 500 and about 83 degrees and so jump several borders each, yet a
    // step can add one tick at most. The count therefore stays below the number of borders passed,
    // and the limits are wide on purpose.
    EXPECT_LT(ticks, 60);
    EXPECT_TRUE(HasSound("arrowTick"));
}

TEST_F(GiftWheel, FiveHundredCoinsArePaidTheMomentThePanelOpensThenFlyToTheCounter) {
    OpenWheel();
    Utilities::UpdateCoinsCount(40);
    // Seeded after the scene has opened and right before the tap, so that nothing can draw a
    // number in between.
    SeedForSection(5);
    TapOn(kWheel);
    EXPECT_EQ(BookedPrize(), 500);
    while (!Wheel().isFinished) Frames(1);
    // The frame the wheel stopped: the balance already holds the prize, the coins have not left.
    EXPECT_EQ(Utilities::GetCoinsCount(), 540);
    // The booking is gone in the same frame that raised the balance. If it outlived the payment,
    // the next start would pay the prize again.
    EXPECT_FALSE(Prefs::HasKey(Constants::PendingGiftPrizeKey));
    EXPECT_TRUE(HasSound("coinsPurchase"));
    EXPECT_EQ(TextOf("GiftCanvas/StarPanel/Card/CoinText"), "+500");
    EXPECT_EQ(EventLines("gift_won_coins").size(), 1u);
    EXPECT_NE(EventLines("gift_won_coins")[0].find("500"), std::string::npos);
    std::vector<GameObject*> flying;
    // The prize card has a CoinImage of its own deeper down. Only the canvas's own children are
    // looked at, so that the count below covers the flying coins alone.
    for (GameObject* child : Object("GiftCanvas").children())
        if (child->name().find("CoinImage") != std::string::npos) flying.push_back(child);
    ASSERT_EQ(flying.size(), size_t(Gift::kFlyingCoinCount));
    // The coins are transparent before they leave and again after they land, so the check after
    // the flight also needs their position to tell the two apart.
    for (GameObject* c : flying) EXPECT_EQ(c->GetComponent<Image>()->color.a, 0);

    Seconds(1);
    EXPECT_EQ(AlphaOf("GiftCanvas/StarPanel"), 1);
    EXPECT_FLOAT_EQ(ScaleOf("GiftCanvas/StarPanel"), 1);
    Seconds(2);  // every coin has landed on the counter and faded
    const Vec2 counter = Centre("GiftCanvas/CoinButton");
    for (GameObject* c : flying) {
        EXPECT_NEAR(c->transform().position().x, counter.x, 1);
        EXPECT_EQ(c->GetComponent<Image>()->color.a, 0);
    }
    // The balance was raised at the stop, so the landing of the coins must be for show only and
    // add nothing.
    EXPECT_EQ(Utilities::GetCoinsCount(), 540);  // paid once
    TapOn(kTake);
    Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
}

TEST_F(GiftWheel, ASkinIsUnlockedPutOnAndShownWithItsName) {
    OpenWheel();
    SeedForSection(0);
    SpinToTheEnd();
    const std::string skin = Utilities::GetLastSelectedSkin();
    // The default skin is the one worn at the start, so a different key shows that the prize was
    // put on as well as unlocked.
    EXPECT_NE(skin, Constants::DefaultSkinKey);
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey(skin));
    EXPECT_EQ(TextOf("GiftCanvas/StarPanel/Card/CoinText"), Utilities::LocalizedString(skin));
    Image* picture = Object("GiftCanvas/StarPanel/Card/Prize/CoinImage").GetComponent<Image>();
    ASSERT_TRUE(picture->sprite);
    // The picture takes the size of the skin's own sprite and is not stretched into the space of
    // the image it replaces.
    EXPECT_EQ(picture->rectTransform()->size(), picture->NativeSize());
    EXPECT_TRUE(HasSound("successUnlock"));
    ASSERT_EQ(EventLines("gift_won_skin").size(), 1u);
    EXPECT_NE(EventLines("gift_won_skin")[0].find(skin), std::string::npos);
    EXPECT_FALSE(Prefs::HasKey(Constants::PendingGiftPrizeKey));
    Seconds(1);
    TapOn(kTake);
    Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
}

TEST_F(GiftWheel, AFactOpensInTheDidYouKnowPanelWhoseButtonLeadsBack) {
    OpenWheel();
    SeedForSection(4);
    SpinToTheEnd();
    auto* panel = Object("GiftCanvas/DidYouKnowMessagePanel").GetComponent<DidYouKnowMessageController>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isShowing);
    EXPECT_TRUE(panel->goPreviouseSceneOnTap);
    EXPECT_EQ(AlphaOf("GiftCanvas/StarPanel"), 0);  // no prize panel for a fact
    ASSERT_EQ(EventLines("gift_won_fact").size(), 1u);
    // The store starts without any fact unlocked, so the single one found must be the prize, and
    // its text has to be the one on the panel.
    int unlocked = 0;
    for (const FactModel& f : Utilities::GetAllFactModels())
        if (f.purchased) {
            ++unlocked;
            EXPECT_EQ(panel->text->text(), Utilities::LocalizedString(f.key));
        }
    EXPECT_EQ(unlocked, 1);
    Seconds(1);
    TapOn(kFactOk);
    Frames(2);
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
}

TEST_F(GiftWheel, FromTheMenuTheGiftButtonFadesToTheWheelAndTakingThePrizeShowsSixHoursLeft) {
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    Utilities::UpdatePreviousSceneName("");
    world->LoadSceneNow(Constants::MainScene);
    Frames(1);
    Seconds(1);
    TapOn("MainCanvas/BottomRow/GiftButton");
    // Long enough for the menu's fade and for the opening fade of the wheel, which would swallow
    // the tap that follows.
    Seconds(1.5f);
    ASSERT_EQ(world->ActiveSceneName(), Constants::GiftScene);
    SpinToTheEnd();
    Seconds(1);
    // The spin is not seeded, so the prize may be a fact, which has its own panel and button. The
    // visible panel decides which button to tap.
    if (AlphaOf("GiftCanvas/StarPanel") == 1)
        TapOn(kTake);
    else
        TapOn(kFactOk);
    Frames(2);
    ASSERT_EQ(world->ActiveSceneName(), Constants::MainScene);
    Frames(1);
    // Still the full six hours although the spin took several seconds of frames, because the
    // test's clock stands still.
    EXPECT_EQ(TextOf("MainCanvas/BottomRow/GiftButton/Text"), "06:00:00");
    EXPECT_FALSE(world->FindComponent<MainSceneController>()->isGiftUnlocked);
}

TEST_F(GiftWheel, EscLeavesAnUnspunWheelWaitsOutASpinAndThenTakesThePrize) {
    auto pressBack = [this] {
        Feed([] { Input::KeyDown(Key::Escape); });
        Feed([] { Input::KeyUp(Key::Escape); });
    };
    OpenWheel();
    pressBack();
    Frames(2);
    // Before a spin there is nothing to lose, so the key leaves at once.
    EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "00:00:00");  // the gift is still due

    // Coins (the prize panel), a skin (the prize panel) and a fact (its own panel).
    for (int section : {5, 0, 4}) {
        Utilities::UpdatePreviousSceneName(Constants::MainScene);
        OpenWheel();
        SeedForSection(section);
        TapOn(kWheel);
        // One second is well short of the 209 steps of the shortest spin, so the wheel is surely
        // still turning when the key is pressed.
        Seconds(1);
        pressBack();  // the wheel still turns: the key does nothing
        Frames(2);
        ASSERT_EQ(world->ActiveSceneName(), Constants::GiftScene) << section;
        for (int i = 0; i < 60 * 8 && !Wheel().isFinished; ++i) Frames(1);
        // Gives the prize's panel time to open before the key is pressed again, this time to take
        // the prize and leave.
        Seconds(1);
        pressBack();
        Frames(2);
        EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene) << section;
    }
}

TEST_F(GiftWheel, OpenedWithNoSceneRememberedTheWayBackIsTheMenu) {
    // With no scene to return to, the wheel fills in the menu itself, so its way back always has a
    // target.
    Utilities::UpdatePreviousSceneName("");
    OpenWheel();
    EXPECT_EQ(Utilities::GetPreviousSceneName(), Constants::MainScene);
}

TEST_F(GiftWheel, ASpinCutShortByTheGamesEndIsPaidAtTheNextStartOnce) {
    OpenWheel();
    Utilities::UpdateCoinsCount(7);
    SeedForSection(2);
    TapOn(kWheel);
    Seconds(1);  // mid-spin
    ASSERT_FALSE(Wheel().isFinished);
    // What a kill now would leave on disk: a second connection sees only saved writes.
    {
        PrefsStore disk;
        ASSERT_TRUE(disk.Open(paths::DataFile("prefs.sqlite")));
        // Section 2 pays 250. The prize, the time of the next gift and the old balance of 7 are
        // all on disk: the prize is owed but not yet added, so paying it later cannot count it
        // twice.
        EXPECT_EQ(disk.GetInt(Constants::PendingGiftPrizeKey), 250);
        EXPECT_FALSE(disk.GetString(Constants::NextGiftTimeIntervalKey).empty());
        EXPECT_EQ(disk.GetInt(Constants::CoinsCountKey), 7);
    }
    // The process ends here; the next one starts on the menu.
    tween::KillAll();
    // The scene goes away in the middle of the spin. This must neither pay the prize nor clear the
    // booking, or the next start would find nothing to pay.
    world->LoadSceneNow("EmptyScene");
    // With the store closed and the values in memory reset, only the saved file carries the
    // booking over. The clock and the message flags have to be set again for the same reason.
    Prefs::Close();
    Utilities::ResetForTests();
    Utilities::SetUtcNowForTests(kNoon + 60);
    Utilities::isSkipUseHeadphonesPanel = true;
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    const auto paid = PendingGift::PayAtStart();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->prize, 250);
    EXPECT_EQ(Utilities::GetCoinsCount(), 257);
    EXPECT_FALSE(Prefs::HasKey(Constants::PendingGiftPrizeKey));
    // A late payment logs the same event as one made at the wheel, and logs it once.
    EXPECT_EQ(EventLines("gift_won_coins").size(), 1u);
    world->LoadSceneNow(Constants::MainScene);
    Frames(1);
    Seconds(0.5f);
    EXPECT_EQ(AlphaOf("MainCanvas/ErrorMessagePanel"), 1);
    const std::string message = TextOf("MainCanvas/ErrorMessagePanel/Card/MessageText");
    EXPECT_NE(message.find(Utilities::LocalizedString(TextKeys::kGiftPrizePaidLater)), std::string::npos);
    EXPECT_NE(message.find("+250"), std::string::npos);
    // The gift waits its six hours from the spin, as for a spin that ran to its end.
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "05:59:00");

    // The start after that owes nothing and says nothing.
    Prefs::Close();
    Utilities::ResetForTests();
    // The first payment cleared the booking on disk too, so a further start finds none, leaves the
    // balance at 257 and sets no notice for the menu.
    EXPECT_FALSE(PendingGift::PayAtStart());
    EXPECT_EQ(Utilities::GetCoinsCount(), 257);
    EXPECT_FALSE(Utilities::giftPrizeNotice);
}

TEST_F(GiftWheel, ABookedSkinOrFactIsGivenAtStartAndABookingThatIsNoPrizeIsDropped) {
    // A skin is booked as a marker and not as a particular skin. Which one it is gets decided at
    // payment, so the test learns the key from the returned value.
    Prefs::SetInt(Constants::PendingGiftPrizeKey, Gift::kSkinPrize);
    Prefs::Save();
    auto skin = PendingGift::PayAtStart();
    ASSERT_TRUE(skin);
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), skin->itemKey);
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey(skin->itemKey));
    EXPECT_NE(Utilities::giftPrizeNotice->find(Utilities::LocalizedString(skin->itemKey)), std::string::npos);

    Prefs::SetInt(Constants::PendingGiftPrizeKey, Gift::kFactPrize);
    Prefs::Save();
    auto fact = PendingGift::PayAtStart();
    ASSERT_TRUE(fact);
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey(fact->itemKey));
    // The notice is replaced by each payment, so it now names the fact and not the skin paid
    // before it.
    EXPECT_NE(Utilities::giftPrizeNotice->find(Utilities::LocalizedString(fact->itemKey)), std::string::npos);

    Prefs::SetInt(Constants::PendingGiftPrizeKey, -7);  // a damaged store
    Prefs::Save();
    EXPECT_FALSE(PendingGift::PayAtStart());
    // The unusable booking is removed as well as refused, so it does not come up again at each
    // start.
    EXPECT_FALSE(Prefs::HasKey(Constants::PendingGiftPrizeKey));
}

TEST_F(GiftWheel, TheAutopilotSpinsTakesThePrizeAndGoesBackThroughTheInputLayer) {
    for (RuntimePlatform platform : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        SCOPED_TRACE(Input::PlatformName(platform));
        Input::SetPlatform(platform);
        Utilities::DeleteAllKeys();
        Utilities::UpdatePreviousSceneName(Constants::MainScene);
        // The seed is set before the scene loads, so neither the loading nor the pilot may draw a
        // number before the spin does.
        SeedForSection(3);  // 100 coins
        world->LoadSceneNow(Constants::GiftScene);
        GiftAutopilot pilot;
        // The pilot gets its turn ahead of each frame and acts through the input layer, as a
        // player would. The limit ends the loop if it never finds its way back.
        for (int i = 0; i < 1200 && world->ActiveSceneName() == Constants::GiftScene; ++i)
            Feed([&] { pilot.BeforeFrame(*world); });
        EXPECT_EQ(world->ActiveSceneName(), Constants::MainScene);
        // The store was emptied at the top of the pass, so the balance is exactly this one prize
        // on both platforms.
        EXPECT_EQ(Utilities::GetCoinsCount(), 100);
        EXPECT_EQ(Utilities::GetGiftCountdownString(), "06:00:00");
        world->LoadSceneNow("EmptyScene");
    }
    // Emptying the store does not clear the event log, so it holds one line from each platform.
    EXPECT_EQ(EventLines("gift_won_coins").size(), 2u);
}

// --- The draw of a skin or a fact ---------------------------------------------------------------------

class GiftPrizeDraw : public test::ScreenTest {
protected:
    std::vector<std::string> SkinKeys() {
        std::vector<std::string> keys;
        for (const SkinModel& s : Utilities::GetAllSkinModels()) keys.push_back(s.key);
        return keys;
    }
    void Own(const std::vector<std::string>& keys) {
        for (const auto& k : keys) Utilities::PurchaseInShop(k);
    }
};

// The draw depends on how many skins are still locked, so the test locks fewer and fewer: two,
// one, none. The first skin is never bought here, since it counts as owned from the start.
TEST_F(GiftPrizeDraw, SkinsFollowTheLockedCount) {
    const std::vector<std::string> all = SkinKeys();
    ASSERT_GE(all.size(), 4u);
    // Two locked: always one of them.
    Own({all.begin() + 1, all.end() - 2});
    std::set<std::string> won;
    // WinRandomSkin picks a skin but does not unlock it. If it did, the first draw would leave one
    // locked, the wider rule would apply and other skins would turn up in the set.
    for (int i = 0; i < 200; ++i) won.insert(Gift::WinRandomSkin().key);
    EXPECT_EQ(won, (std::set<std::string>{all[all.size() - 2], all.back()}));

    // One locked: any skin but the first, the locked one not certain.
    Own({all[all.size() - 2]});
    won.clear();
    for (int i = 0; i < 400; ++i) won.insert(Gift::WinRandomSkin().key);
    // All but the first come up, so with a single skin left the player may well get one already
    // owned.
    EXPECT_EQ(won.size(), all.size() - 1);
    EXPECT_FALSE(won.count(all.front()));

    // All owned: an owned one, never the first.
    Own({all.back()});
    won.clear();
    for (int i = 0; i < 400; ++i) won.insert(Gift::WinRandomSkin().key);
    EXPECT_EQ(won.size(), all.size() - 1);
    EXPECT_FALSE(won.count(all.front()));
}

TEST_F(GiftPrizeDraw, WithEveryFactOwnedAnyFactComesAgain) {
    std::vector<FactModel> facts = Utilities::GetAllFactModels();
    ASSERT_GE(facts.size(), 2u);
    for (const FactModel& f : facts) Utilities::PurchaseInShop(f.key);
    std::set<std::string> won;
    // The number of draws grows with the number of facts: with 50 for each, an even draw misses a
    // given fact with a chance of about e to the power of -50.
    for (int i = 0; i < 50 * int(facts.size()); ++i) won.insert(Gift::WinRandomFact().key);
    EXPECT_EQ(won.size(), facts.size());  // the first included
    // Two locked: one of them.
    Prefs::SetInt(facts[0].key, 0);
    Prefs::SetInt(facts[1].key, 0);
    won.clear();
    for (int i = 0; i < 100; ++i) won.insert(Gift::WinRandomFact().key);
    EXPECT_EQ(won, (std::set<std::string>{facts[0].key, facts[1].key}));
}

}  // namespace
}  // namespace rovanta
