// The shop played through the input layer over a small screen: the opening hand-shake and its help,
// the two panels and their fades, buying facts and skins (and being refused), taps during the
// unlocking animation and during a scroll, the random-skin toggle and the badge on the way back.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Constants.h"
#include "game/core/FactModel.h"
#include "game/core/SkinModel.h"
#include "game/scenes/ShopCanvasBuilder.h"
#include "game/shop/DidYouKnowMessageController.h"
#include "game/shop/FactButtonScript.h"
#include "game/shop/ShopCanvasController.h"
#include "game/shop/SkinToggleScript.h"
#include "game/widgets/LevelChanger.h"
#include "tests/game/menus/ScreenTest.h"

namespace rovanta {
namespace {

using namespace rv;

// The plain canvas stands in for the menu under the shop. It needs its CanvasGroup because opening
// the shop takes its alpha to 0 and closing brings it back to 1. The changer is made before the
// shop, whose builder receives it.
void BuildScreen(World& w) {
    MusicBox::AddToScene(w);
    GameObject& canvas = UiFactory::Canvas(w, "Screen", 10);
    canvas.AddComponent<CanvasGroup>();
    LevelChanger& changer = LevelChanger::AddToScene(w);
    BuildShopCanvas(w, canvas, changer);
}

// Paths run from the canvas down to the object. Tiles are numbered from 1 and the model lists from
// 0, so Fact1 belongs to facts[0] and Skin2 to skins[1].
constexpr const char* kFacts = "ShopCanvas/Board/DidYouKnowPanel";
constexpr const char* kSkins = "ShopCanvas/Board/SkinsPanel";
constexpr const char* kHelp = "ShopCanvas/HelpPanel";
constexpr const char* kMessage = "ShopCanvas/DidYouKnowMessagePanel";
constexpr const char* kFirstFact = "ShopCanvas/Board/DidYouKnowPanel/List/Content/Fact1";
constexpr const char* kSecondFact = "ShopCanvas/Board/DidYouKnowPanel/List/Content/Fact2";
constexpr const char* kDefaultSkin = "ShopCanvas/Board/SkinsPanel/List/Content/Skin1";
constexpr const char* kSecondSkin = "ShopCanvas/Board/SkinsPanel/List/Content/Skin2";

// Loads a scene with the shop built but not yet open. A test usually sets coins and help flags
// first, then calls OpenShop, then taps; what the shop shows on opening depends on what was stored
// before.
class Shop : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        world->RegisterScene("ScreenA", &BuildScreen);
        world->LoadSceneNow("ScreenA");
        Seconds(0.6f);  // past the opening fade
        // These copies are taken before a test buys anything. They serve for keys and prices; a
        // model that must reflect a purchase is fetched again.
        facts = Utilities::GetAllFactModels();
        skins = Utilities::GetAllSkinModels();
        // The tests index the first two entries unchecked. A fatal failure in SetUp makes gtest
        // skip the test body, so a short list never leads to a read past its end.
        ASSERT_GE(facts.size(), 2u);
        ASSERT_GE(skins.size(), 2u);
        ASSERT_EQ(skins[0].key, Constants::DefaultSkinKey);
    }
    /// The menu's shop button: the overlay covers, the shop is prepared, the overlay uncovers it.
    void OpenShop() {
        Object("LevelChanger").GetComponent<LevelChanger>()->ShowShop(Object("Screen"), Object("ShopCanvas"), true);
        // Long enough for the overlay to cover and uncover, so a tap straight after this call
        // lands on the shop.
        Seconds(0.9f);
    }
    // Marks both helps as already seen, so that neither opens by itself over the tiles and tabs a
    // test wants to tap. The facts flag has to be set before OpenShop, the skins flag before the
    // skins tab is first chosen.
    void SkipHelp() {
        Utilities::UpdateIsShowedMessage(Constants::IsShowedHelpFactMessageKey);
        Utilities::UpdateIsShowedMessage(Constants::IsShowedHelpSkinsMessageKey);
    }
    ShopCanvasController& Ctl() { return *Object("ShopCanvas").GetComponent<ShopCanvasController>(); }
    CanvasGroup& Group(const char* path) { return *Object(path).GetComponent<CanvasGroup>(); }
    // True only for a panel that is fully faded in and takes touches. A false result may also mean
    // a fade halfway through, so tests for a hidden panel compare its alpha with 0 instead.
    bool Shown(const char* path) { return Group(path).alpha >= 1 && Group(path).blocksRaycasts; }
    template <class T>
    T& Tile(const char* path) {
        return *Object(path).GetComponent<T>();
    }
    float LockAlpha(ShopButton& b) { return b.lockImage->color.a; }
    std::string Title(const char* panel) { return TextOf((std::string(panel) + "/TitleText").c_str()); }
    bool IsOn(const char* path) { return Object(path).GetComponent<Toggle>()->isOn(); }

    std::vector<FactModel> facts;
    std::vector<SkinModel> skins;
};

TEST_F(Shop, TheFirstOpeningShowsTheFactsPanelWithItsHelpOnceAndThenNever) {
    OpenShop();
    EXPECT_TRUE(Object("ShopCanvas").activeSelf());
    EXPECT_FLOAT_EQ(AlphaOf("Screen"), 0);
    EXPECT_TRUE(Shown(kFacts));
    EXPECT_FLOAT_EQ(AlphaOf(kSkins), 0);
    EXPECT_TRUE(Shown(kHelp));
    EXPECT_TRUE(Object("ShopCanvas/HelpPanel/Card/Bulb").activeSelf());
    EXPECT_FALSE(Object("ShopCanvas/HelpPanel/Card/Skin").activeSelf());
    EXPECT_EQ(TextOf("ShopCanvas/HelpPanel/Card/HelpText"), Utilities::LocalizedString("shop_fact_help_text_key"));
    // The flag is stored when the help appears, not when it is dismissed: the OK button has not
    // been tapped yet.
    EXPECT_EQ(Prefs::GetInt(Constants::IsShowedHelpFactMessageKey), 1);
    // The event is logged although nobody tapped the help button, so it also counts the help
    // opening by itself.
    EXPECT_EQ(CountOf(Events(), "shop_fact_help_button_tap"), 1);
    EXPECT_EQ(TextOf("ShopCanvas/TitleText"), "Shop");

    TapOn("ShopCanvas/HelpPanel/Card/OkButton");
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(AlphaOf(kHelp), 0);
    TapOn("ShopCanvas/BackButton");
    // Checked with no wait after the tap: closing switches the shop off and restores the screen at
    // once, without a fade.
    EXPECT_FALSE(Object("ShopCanvas").activeSelf());
    EXPECT_FLOAT_EQ(AlphaOf("Screen"), 1);

    OpenShop();
    EXPECT_FLOAT_EQ(AlphaOf(kHelp), 0);
    EXPECT_EQ(CountOf(Events(), "shop_fact_help_button_tap"), 1);
}

TEST_F(Shop, TheSkinsHelpShowsOnTheFirstChoiceAndOnEveryHelpTap) {
    // Only the facts help is marked as seen. The tabs are then free to tap on opening, while the
    // skins help is still due.
    Utilities::UpdateIsShowedMessage(Constants::IsShowedHelpFactMessageKey);
    OpenShop();
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    EXPECT_TRUE(Shown(kSkins));
    EXPECT_TRUE(Shown(kHelp));
    EXPECT_TRUE(Object("ShopCanvas/HelpPanel/Card/Skin").activeSelf());
    EXPECT_FALSE(Object("ShopCanvas/HelpPanel/Card/Bulb").activeSelf());
    EXPECT_EQ(CountOf(Events(), "shop_skins_button_tap"), 1);
    EXPECT_EQ(CountOf(Events(), "shop_skin_help_button_tap"), 1);
    TapOn("ShopCanvas/HelpPanel/Card/OkButton");
    Seconds(0.3f);

    // Back to facts and to skins again: no help by itself any more; the help button shows it each time.
    TapOn("ShopCanvas/FactsToggle");
    // The second tab is tapped without waiting for the first change to fade, so the half second
    // below covers the whole switch.
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(AlphaOf(kHelp), 0);
    for (int i = 0; i < 2; ++i) {
        TapOn("ShopCanvas/Board/SkinsPanel/HelpButton");
        Seconds(0.3f);
        EXPECT_TRUE(Shown(kHelp));
        TapOn("ShopCanvas/HelpPanel/Card/OkButton");
        Seconds(0.3f);
    }
    // One for the help that opened by itself on the first choice and two for the taps in the loop.
    EXPECT_EQ(CountOf(Events(), "shop_skin_help_button_tap"), 3);
    EXPECT_TRUE(HasSound("buttonTap2"));
}

TEST_F(Shop, ReopeningAfterClosingOnSkinsShowsTheFacts) {
    SkipHelp();
    OpenShop();
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    TapOn("ShopCanvas/BackButton");
    OpenShop();
    EXPECT_TRUE(IsOn("ShopCanvas/FactsToggle"));
    EXPECT_FALSE(IsOn("ShopCanvas/SkinsToggle"));
    EXPECT_TRUE(Shown(kFacts));
    EXPECT_FLOAT_EQ(AlphaOf(kSkins), 0);
    // The skins panel was the active one when the shop closed, so its touch state has to be reset
    // along with its alpha.
    EXPECT_FALSE(Group(kSkins).interactable);
}

TEST_F(Shop, SwitchingTwiceWithinAFadeLeavesTheFirstPanelHiddenAndInert) {
    SkipHelp();
    OpenShop();
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.1f);
    // These two checks prove that the pause ended inside the fade. If it had already finished, the
    // rest of the test would say nothing about interrupting one.
    EXPECT_GT(AlphaOf(kSkins), 0);
    EXPECT_LT(AlphaOf(kSkins), 1);
    TapOn("ShopCanvas/FactsToggle");
    // The skins' fade was stopped where it stood: they are gone at once and take no touches.
    EXPECT_FLOAT_EQ(AlphaOf(kSkins), 0);
    EXPECT_FALSE(Group(kSkins).interactable);
    EXPECT_FALSE(Group(kSkins).blocksRaycasts);
    // Waits longer than a whole fade, to show that the stopped one does not carry on and bring the
    // skins back.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(AlphaOf(kSkins), 0);
    EXPECT_TRUE(Shown(kFacts));
}

TEST_F(Shop, AFreshInstallationShowsEveryFactLockedAndOnlyTheDefaultSkinOwned) {
    SkipHelp();
    OpenShop();
    // The title counts owned facts against all of them and starts at 0, while the skins title
    // further down starts at 1 because the default skin is owned from the beginning.
    EXPECT_EQ(Title(kFacts), "Facts (0/" + std::to_string(facts.size()) + ")");
    auto& fact = Tile<FactButtonScript>(kFirstFact);
    EXPECT_FALSE(fact.isUnlocked);
    EXPECT_FLOAT_EQ(LockAlpha(fact), 1);
    // Lock and caption exclude each other: while the lock stands at alpha 1 the number is at 0,
    // and unlocking swaps the two.
    EXPECT_FLOAT_EQ(fact.factNumber->color.a, 0);
    EXPECT_EQ(fact.priceText->text(), ShopButton::FormatPrice(facts[0].price));

    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    EXPECT_EQ(Title(kSkins), "Skins (1/" + std::to_string(skins.size()) + ")");
    auto& classic = Tile<SkinToggleScript>(kDefaultSkin);
    auto& locked = Tile<SkinToggleScript>(kSecondSkin);
    EXPECT_TRUE(IsOn(kDefaultSkin));
    EXPECT_FLOAT_EQ(classic.skinText->color.a, 1);
    EXPECT_FLOAT_EQ(LockAlpha(classic), 0);
    EXPECT_FALSE(IsOn(kSecondSkin));
    EXPECT_FLOAT_EQ(locked.skinText->color.a, 0);
    EXPECT_FLOAT_EQ(AlphaOf("ShopCanvas/Board/SkinsPanel/List/Content/Skin2/Picture"), 0);
    EXPECT_FLOAT_EQ(LockAlpha(locked), 1);
}

TEST_F(Shop, InArabicTheTopRowTheTabsAndThePanelsReadFromTheRight) {
    SkipHelp();
    auto x = [&](const char* path) { return Centre(path).x; };
    // The arrow is mirrored by the sign of its x scale: positive points left, negative points
    // right.
    auto arrowFacesLeft = [&] { return Object("ShopCanvas/BackButton/Icon").transform().localScale().x > 0; };
    // Run before the visit in Arabic and again after it, so it also shows that mirroring is fully
    // undone and not applied a second time on top.
    auto readsLeftToRight = [&] {
        EXPECT_LT(x("ShopCanvas/BackButton"), x("ShopCanvas/Balance"));
        EXPECT_LT(x("ShopCanvas/FactsToggle"), x("ShopCanvas/SkinsToggle"));
        EXPECT_TRUE(arrowFacesLeft());
        EXPECT_LT(x("ShopCanvas/Board/DidYouKnowPanel/TitleText"), x("ShopCanvas/Board/DidYouKnowPanel/HelpButton"));
        EXPECT_LT(x(kFirstFact), x(kSecondFact));
    };
    OpenShop();
    readsLeftToRight();
    TapOn("ShopCanvas/BackButton");
    // The language changes while the shop is closed, since it is the next opening that lays the
    // rows out for it.
    Prefs::SetString(Constants::LastSelectedLanguageKey, "AR");
    Prefs::Save();
    OpenShop();
    // The back button, pointing right, in the right corner and the balance in the left; the facts
    // tab comes first from the right.
    EXPECT_GT(x("ShopCanvas/BackButton"), x("ShopCanvas/Balance"));
    EXPECT_FALSE(arrowFacesLeft());
    EXPECT_GT(x("ShopCanvas/FactsToggle"), x("ShopCanvas/SkinsToggle"));
    // The tabs must be mirrored about the title and not merely swapped. With centres at 500 and
    // 780 and the title at 640, both sides give 1280; one unit is allowed for rounding.
    EXPECT_NEAR(x("ShopCanvas/FactsToggle") + x("ShopCanvas/SkinsToggle"), 2 * x("ShopCanvas/TitleText"), 1);
    EXPECT_GT(x("ShopCanvas/Board/DidYouKnowPanel/TitleText"), x("ShopCanvas/Board/DidYouKnowPanel/HelpButton"));
    EXPECT_GT(x(kFirstFact), x(kSecondFact));  // the grid fills from the right
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    EXPECT_TRUE(Shown(kSkins));
    EXPECT_LT(x("ShopCanvas/Board/SkinsPanel/RandomSkinToggle"), x("ShopCanvas/Board/SkinsPanel/TitleText"));
    EXPECT_GT(x("ShopCanvas/Board/SkinsPanel/RandomSkinToggle/Text"),
              x("ShopCanvas/Board/SkinsPanel/RandomSkinToggle"));
    // The back button where it now stands closes the shop; in English again all is as it was.
    TapOn("ShopCanvas/BackButton");
    Seconds(0.9f);
    EXPECT_FALSE(Shown("ShopCanvas"));
    Prefs::SetString(Constants::LastSelectedLanguageKey, "EN");
    Prefs::Save();
    OpenShop();
    readsLeftToRight();
}

TEST_F(Shop, PricesReadWithThousandsGrouping) {
    // Digits are grouped in threes from the right: 999 is still without a comma, 1500 takes one
    // and 1234567 takes two. The minus sign stays outside the grouping, so -1500 does not gain a
    // comma of its own.
    const struct {
        int price;
        const char* reads;
    } cases[] = {{0, "0"}, {50, "50"}, {999, "999"}, {1500, "1,500"}, {1234567, "1,234,567"}, {-1500, "-1,500"}};
    for (const auto& c : cases) EXPECT_EQ(ShopButton::FormatPrice(c.price), c.reads) << c.price;
}

TEST_F(Shop, ALockedFactWithTooFewCoinsOnlyShakesItsLock) {
    SkipHelp();
    // One coin short is the nearest balance that must still be refused.
    Utilities::UpdateCoinsCount(facts[0].price - 1);
    OpenShop();
    auto& fact = Tile<FactButtonScript>(kFirstFact);
    // Kept as a value from before the tap, so it can be compared both during the shake and after
    // it.
    const Vec3 rest = fact.lockImage->gameObject().transform().localPosition();
    TapOn(kFirstFact);
    Seconds(0.1f);
    EXPECT_NE(fact.lockImage->gameObject().transform().localPosition(), rest);  // shaking
    EXPECT_TRUE(HasSound("failUnlock"));
    Seconds(0.4f);
    // The lock has to end where it began; an offset left behind would move it a little further
    // with each refusal.
    EXPECT_EQ(fact.lockImage->gameObject().transform().localPosition(), rest);
    EXPECT_EQ(Utilities::GetCoinsCount(), facts[0].price - 1);
    EXPECT_FALSE(Utilities::IsPurchasedItemWithKey(facts[0].key));
    EXPECT_FALSE(fact.isUnlocked);
    EXPECT_EQ(CountOf(Events(), "shop_fact_unlocked"), 0);
    EXPECT_FLOAT_EQ(AlphaOf(kMessage), 0);
}

TEST_F(Shop, BuyingAFactDeductsAtOnceAndOpensItOnceItsBulbIsLit) {
    SkipHelp();
    // After the first purchase the price of the second fact and 7 more remain, so a wrong
    // deduction shows as a wrong remainder rather than being hidden by an empty balance.
    const int start = facts[0].price + facts[1].price + 7;
    Utilities::UpdateCoinsCount(start);
    OpenShop();
    auto& fact = Tile<FactButtonScript>(kFirstFact);
    TapOn(kFirstFact);
    // Coins, ownership and the tile's own flag all change with the tap itself. Only the look of
    // the tile follows later, so nothing bought depends on the animation reaching its end.
    EXPECT_EQ(Utilities::GetCoinsCount(), start - facts[0].price);
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey(facts[0].key));
    EXPECT_TRUE(fact.isUnlocked);
    ASSERT_EQ(EventLines("shop_fact_unlocked").size(), 1u);
    EXPECT_NE(EventLines("shop_fact_unlocked")[0].find(facts[0].key), std::string::npos);

    // A second tap during the animation opens the fact instead of buying it again.
    Seconds(0.5f);
    TapOn(kFirstFact);
    EXPECT_EQ(Utilities::GetCoinsCount(), start - facts[0].price);
    EXPECT_EQ(CountOf(Events(), "shop_fact_unlocked"), 1);
    EXPECT_EQ(CountOf(Events(), "shop_fact_selected"), 1);
    Seconds(0.3f);
    auto& message = *Object(kMessage).GetComponent<DidYouKnowMessageController>();
    EXPECT_TRUE(message.isShowing);
    // The message opened early by the second tap is closed again, so that its showing later can
    // only come from the end of the animation.
    TapOn("ShopCanvas/DidYouKnowMessagePanel/Card/OkButton");
    Seconds(0.3f);

    // 2.3 s after the purchase: the lock is gone, the caption and the bulb fade in, then the fact opens.
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(LockAlpha(fact), 0);
    EXPECT_TRUE(HasSound("successUnlock"));
    EXPECT_EQ(Title(kFacts), "Facts (1/" + std::to_string(facts.size()) + ")");
    // The waits since the purchase add up to 0.5 + 0.3 + 0.3 + 1.6 = 2.7 s: the lock is gone and
    // the title has counted the fact, but the message is not due yet. The next 0.8 s bring it up.
    EXPECT_FALSE(message.isShowing);
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(fact.factNumber->color.a, 1);
    EXPECT_TRUE(message.isShowing);
    Seconds(0.3f);
    EXPECT_TRUE(Shown(kMessage));
    EXPECT_EQ(TextOf("ShopCanvas/DidYouKnowMessagePanel/Card/Text"), Utilities::LocalizedString(facts[0].key));

    // While it is up, another owned fact still clicks and logs but does not replace it.
    Utilities::PurchaseInShop(facts[1].key);
    TapOn("ShopCanvas/BackButton");  // under the message: the dim takes the tap
    EXPECT_TRUE(Object("ShopCanvas").activeSelf());
    // The purchase above went straight to the store, so the tile does not know of it. It is handed
    // a freshly fetched model, because the fixture's copy dates from before the purchase.
    Tile<FactButtonScript>(kSecondFact).UpdateWithDidYouKnow(Utilities::GetAllFactModels()[1], Object(kMessage));
    // Called directly, since the message over the list would take a real tap.
    Tile<FactButtonScript>(kSecondFact).OnButtonClick();
    // One from the tap during the animation and one from this click. The fact that opened by
    // itself after its purchase logged no selection.
    EXPECT_EQ(CountOf(Events(), "shop_fact_selected"), 2);
    EXPECT_EQ(TextOf("ShopCanvas/DidYouKnowMessagePanel/Card/Text"), Utilities::LocalizedString(facts[0].key));
}

TEST_F(Shop, BuyingASkinDeductsSelectsItAndRevealsItLater) {
    SkipHelp();
    // Ten coins are left over, which makes a second charge for the same skin visible.
    const int start = skins[1].price + 10;
    Utilities::UpdateCoinsCount(start);
    OpenShop();
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    auto& skin = Tile<SkinToggleScript>(kSecondSkin);
    TapOn(kSecondSkin);
    EXPECT_EQ(Utilities::GetCoinsCount(), 10);
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey(skins[1].key));
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), skins[1].key);
    EXPECT_TRUE(IsOn(kSecondSkin));
    EXPECT_FALSE(IsOn(kDefaultSkin));
    ASSERT_EQ(EventLines("shop_skin_unlocked").size(), 1u);
    EXPECT_NE(EventLines("shop_skin_unlocked")[0].find(skins[1].key), std::string::npos);
    // The skin is already worn and its toggle on, yet its caption stays hidden until the animation
    // gets there.
    EXPECT_FLOAT_EQ(skin.skinText->color.a, 0);

    // A second tap during the animation selects it again and buys nothing.
    Seconds(0.5f);
    TapOn(kSecondSkin);
    EXPECT_EQ(Utilities::GetCoinsCount(), 10);
    EXPECT_EQ(CountOf(Events(), "shop_skin_unlocked"), 1);
    // The purchase selected the skin without logging a selection, so the single event here belongs
    // to the second tap.
    EXPECT_EQ(CountOf(Events(), "shop_skin_selected"), 1);
    EXPECT_TRUE(IsOn(kSecondSkin));

    // With the half second above this makes 2.4 s since the purchase, when the title has counted
    // the skin; 0.8 s more lets the caption and the picture reach full alpha.
    Seconds(1.9f);
    EXPECT_EQ(Title(kSkins), "Skins (2/" + std::to_string(skins.size()) + ")");
    Seconds(0.8f);
    EXPECT_FLOAT_EQ(skin.skinText->color.a, 1);
    EXPECT_FLOAT_EQ(AlphaOf("ShopCanvas/Board/SkinsPanel/List/Content/Skin2/Picture"), 1);

    // The default skin is worn again with a tap.
    TapOn(kDefaultSkin);
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), Constants::DefaultSkinKey);
    EXPECT_TRUE(IsOn(kDefaultSkin));
    EXPECT_FALSE(IsOn(kSecondSkin));
}

TEST_F(Shop, ALockedSkinWithTooFewCoinsOnlyShakesAndADragOverOneDoesNothing) {
    SkipHelp();
    Utilities::UpdateCoinsCount(skins[1].price - 1);
    OpenShop();
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    TapOn(kSecondSkin);
    EXPECT_TRUE(HasSound("failUnlock"));
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), Constants::DefaultSkinKey);
    // The refused tile must not stay switched on: the toggle goes on showing the skin that is
    // actually worn.
    EXPECT_TRUE(IsOn(kDefaultSkin));
    Seconds(0.5f);

    // With coins enough, a drag that starts on the locked tile scrolls the list and buys nothing.
    Utilities::UpdateCoinsCount(skins[1].price);
    // The balance now covers the price exactly, so the drag itself is the one thing that can keep
    // this touch from buying.
    const Vec2 from = Centre(kSecondSkin);
    Feed([&] { Input::FingerDown(0, from); });
    // Eight steps of 20 carry the finger to 160, the point where it lifts, so the release adds no
    // movement.
    for (int i = 1; i <= 8; ++i) Feed([&] { Input::FingerMove(0, from + Vec2{0, 20.0f * float(i)}); });
    Feed([&] { Input::FingerUp(0, from + Vec2{0, 160}); });
    EXPECT_EQ(Utilities::GetCoinsCount(), skins[1].price);
    EXPECT_FALSE(Utilities::IsPurchasedItemWithKey(skins[1].key));
    EXPECT_EQ(CountOf(Events(), "shop_skin_unlocked"), 0);
}

TEST_F(Shop, TheRandomSkinToggleStoresAndLogsItsState) {
    SkipHelp();
    OpenShop();
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    TapOn("ShopCanvas/Board/SkinsPanel/RandomSkinToggle");
    EXPECT_TRUE(Utilities::GetRandomSkinToggleState());
    TapOn("ShopCanvas/Board/SkinsPanel/RandomSkinToggle");
    EXPECT_FALSE(Utilities::GetRandomSkinToggleState());
    // Read from the store directly as well as through the getter, to show that switching off
    // writes a 0.
    EXPECT_EQ(Prefs::GetInt(Constants::RandomSkinToggleStateKey), 0);
    TapOn("ShopCanvas/Board/SkinsPanel/RandomSkinToggle");
    EXPECT_EQ(Prefs::GetInt(Constants::RandomSkinToggleStateKey), 1);
    const auto lines = EventLines("shop_skin_random_toggle_tap");
    // Three taps starting from off give on, off and on, hence the values 1, 0 and 1 in that order.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"value\":1"), std::string::npos);
    EXPECT_NE(lines[1].find("\"value\":0"), std::string::npos);
    EXPECT_NE(lines[2].find("\"value\":1"), std::string::npos);
    // The selected skin is kept for when the toggle goes off again.
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), Constants::DefaultSkinKey);
}

TEST_F(Shop, AStoredRandomToggleShowsOnWithoutATapBeingLogged) {
    // A store that says "random" before the scene is built: the panel shows it, and nothing is logged.
    Utilities::UpdateRandomSkinState(true);
    // The scene from SetUp was built while the toggle was stored as off, so it is loaded again to
    // be built from the new state.
    world->LoadSceneNow("ScreenA");
    Seconds(0.6f);
    SkipHelp();
    OpenShop();
    TapOn("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    EXPECT_TRUE(IsOn("ShopCanvas/Board/SkinsPanel/RandomSkinToggle"));
    // Setting the toggle from the store must not run through the same path as a player's tap, or
    // opening the shop would log a choice nobody made.
    EXPECT_EQ(CountOf(Events(), "shop_skin_random_toggle_tap"), 0);
}

TEST_F(Shop, ClosingAfterABuyUpdatesTheBadgeOfTheScreenUnderneath) {
    SkipHelp();
    // Exactly enough for the cheapest fact and nothing more.
    int cheapest = facts[0].price;
    for (const auto& f : facts) cheapest = std::min(cheapest, f.price);
    Utilities::UpdateCoinsCount(cheapest);
    // The flag is a remembered result. It is brought up to date and asserted true here, so that
    // the false at the end has to come from closing the shop.
    Utilities::UpdateIsAbilityToBuySomething();
    ASSERT_TRUE(Utilities::lastIsAbilityToBuy);
    OpenShop();
    // The search needs no upper bound because the cheapest price was taken from this same list.
    // The index counts from 0 and the tile names from 1, so index 0 leads to Fact1.
    size_t at = 0;
    while (facts[at].price != cheapest) ++at;
    const std::string path = "ShopCanvas/Board/DidYouKnowPanel/List/Content/Fact" + std::to_string(at + 1);
    // Clicked directly, as the cheapest tile may lie in a part of the list that is scrolled out of
    // view.
    Object(path.c_str()).GetComponent<FactButtonScript>()->OnButtonClick();
    EXPECT_TRUE(Utilities::lastIsAbilityToBuy);  // not yet: the shop is still open
    TapOn("ShopCanvas/BackButton");
    EXPECT_FALSE(Utilities::lastIsAbilityToBuy);
    EXPECT_FLOAT_EQ(AlphaOf("Screen"), 1);
}

TEST_F(Shop, TheWheelAndADragScrollTheFactsList) {
    SkipHelp();
    OpenShop();
    auto& list = *Object("ShopCanvas/Board/DidYouKnowPanel/List").GetComponent<ScrollRect>();
    // A vertical position of 1 is the top of the list and 0 its end.
    EXPECT_NEAR(list.normalizedPosition().y, 1, 1e-3);
    const Vec2 over = Centre(kFirstFact);
    Feed([&] {
        // The pointer goes over the list first, since the wheel acts on what lies under it.
        Input::MouseMove(over);
        Input::MouseWheel({0, -2});
    });
    EXPECT_LT(list.normalizedPosition().y, 1);
    EXPECT_EQ(CountOf(Events(), "shop_fact_unlocked"), 0);
    // Far more wheel than the list is long: the position has to stop at 1 instead of running past
    // the top.
    Feed([&] { Input::MouseWheel({0, 50}); });
    EXPECT_NEAR(list.normalizedPosition().y, 1, 1e-3);
    // A finger drags it up to show the last rows.
    Feed([&] { Input::FingerDown(0, over); });
    // Ten steps of 30 end at 300, where the finger lifts.
    for (int i = 1; i <= 10; ++i) Feed([&] { Input::FingerMove(0, over + Vec2{0, 30.0f * float(i)}); });
    Feed([&] { Input::FingerUp(0, over + Vec2{0, 300}); });
    EXPECT_LT(list.normalizedPosition().y, 0.9f);
    // The drag began on a fact's tile, so lifting the finger must not count as a tap on it.
    EXPECT_EQ(CountOf(Events(), "shop_fact_unlocked"), 0);
}

}  // namespace
}  // namespace rovanta
