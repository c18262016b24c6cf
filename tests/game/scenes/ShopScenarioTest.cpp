// The shop as a player meets it, with the game's own scenes and taps through the input layer: the
// welcome bonus buys a fact from the menu's shop, a Drive run ends, a skin is bought from the
// game-over panel's shop, and the next run wears it.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/core/Constants.h"
#include "game/core/FactModel.h"
#include "game/core/SkinModel.h"
#include "game/core/Utilities.h"
#include "game/drive/HopperController.h"
#include "game/shop/DidYouKnowMessageController.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

using namespace rv;

constexpr float kFrame = 1.0f / 60.0f;

class ShopScenario : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        RegisterScenes(*world);
        Utilities::isSkipUseHeadphonesPanel = true;
        Prefs::SetInt(Constants::IsShowedDriveTutorialKey, 1);
    }
    void TearDown() override {
        world->LoadSceneNow("EmptyScene");
        GameSceneTest::TearDown();
    }
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }
    GameObject& Obj(const std::string& path) {
        GameObject* go = world->Find(path);
        EXPECT_NE(go, nullptr) << path;
        static GameObject* none = nullptr;
        return go ? *go : *none;
    }
    void Tap(const std::string& path) {
        ASSERT_NE(world->Find(path), nullptr) << path;
        const Vec2 p = Obj(path).GetComponent<RectTransform>()->ScreenPosition();
        Input::BeginFrame(kFrame);
        Input::FingerDown(0, p);
        world->Step(kFrame);
        Input::BeginFrame(kFrame);
        Input::FingerUp(0, p);
        world->Step(kFrame);
    }
    float Alpha(const std::string& path) { return Obj(path).GetComponent<CanvasGroup>()->alpha; }
    std::string Worn() {
        auto* hopper = world->FindComponent<HopperController>();
        if (!hopper || !hopper->bodyGO) return "";
        auto* sr = hopper->bodyGO->GetComponent<SpriteRenderer>();
        return sr && sr->sprite ? sr->sprite->name() : "";
    }
    /// Taps the help away when it pops up over the shop.
    void DismissHelp() {
        ASSERT_EQ(Alpha("ShopCanvas/HelpPanel"), 1);
        Tap("ShopCanvas/HelpPanel/Card/OkButton");
        Seconds(0.3f);
    }
};

TEST_F(ShopScenario, AFactFromTheMenuASkinFromTheGameOverPanelWornInTheNextRun) {
    const std::vector<FactModel> facts = Utilities::GetAllFactModels();
    const std::vector<SkinModel> skins = Utilities::GetAllSkinModels();
    ASSERT_GE(skins.size(), 2u);

    // The menu of a fresh installation: the welcome bonus, then the shop.
    world->LoadSceneNow(Constants::MainScene);
    Seconds(0.6f);
    Tap("MainCanvas/WelcomePanel/Card/WelcomeMessageButton");
    Seconds(0.5f);
    const int bonus = Utilities::GetCoinsCount();
    ASSERT_GE(bonus, facts[0].price);
    Tap("MainCanvas/BottomRow/ShopButton");
    Seconds(0.9f);
    EXPECT_EQ(Alpha("ShopCanvas"), 1);
    DismissHelp();
    Tap("ShopCanvas/Board/DidYouKnowPanel/List/Content/Fact1");
    EXPECT_EQ(Utilities::GetCoinsCount(), bonus - facts[0].price);
    Seconds(3.3f);  // the unlocking, then the bulb lights and the fact opens
    EXPECT_EQ(Alpha("ShopCanvas/DidYouKnowMessagePanel"), 1);
    EXPECT_EQ(Obj("ShopCanvas/DidYouKnowMessagePanel/Card/Text").GetComponent<Label>()->text(),
              Utilities::LocalizedString(facts[0].key));
    Tap("ShopCanvas/DidYouKnowMessagePanel/Card/OkButton");
    Seconds(0.3f);
    Tap("ShopCanvas/BackButton");
    EXPECT_EQ(Alpha("MainCanvas"), 1);

    // A Drive run, left alone until the hopper crashes; its coins and a few runs' more.
    Tap("MainCanvas/DriveButton");
    Seconds(1.0f);
    ASSERT_EQ(world->ActiveSceneName(), Constants::DriveScene);
    EXPECT_EQ(Worn(), "Drive Scene/Skins/default_skin_key/body");
    for (int i = 0; i < 60 * 60 && Utilities::currentGameState != GameStateGameOver; ++i) Frames(1);
    ASSERT_EQ(Utilities::currentGameState, GameStateGameOver);
    Seconds(2.5f);
    Utilities::UpdateCoinsCount(Utilities::CoinsCountPlus(skins[1].price));
    const int before = Utilities::GetCoinsCount();

    // The game-over panel's shop: the skins, their help, and the second skin bought.
    Tap("RetryCanvas/RetryPanel/DashboardPanel/ShopButton");
    Seconds(0.9f);
    EXPECT_EQ(Alpha("ShopCanvas"), 1);
    EXPECT_EQ(Alpha("RetryCanvas"), 0);
    Tap("ShopCanvas/SkinsToggle");
    Seconds(0.5f);
    DismissHelp();
    Tap("ShopCanvas/Board/SkinsPanel/List/Content/Skin2");
    EXPECT_EQ(Utilities::GetCoinsCount(), before - skins[1].price);
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), skins[1].key);
    Seconds(3.0f);
    Tap("ShopCanvas/BackButton");
    EXPECT_EQ(Alpha("RetryCanvas"), 1);
    EXPECT_EQ(Worn(), "Drive Scene/Skins/default_skin_key/body");  // this run keeps its skin

    // The next run wears the new skin.
    Tap("RetryCanvas/RetryPanel/ReplayButton");
    Seconds(0.5f);
    EXPECT_EQ(Utilities::currentGameState, GameStateInGame);
    EXPECT_EQ(Worn(), "Drive Scene/Skins/" + skins[1].key + "/body");
}

}  // namespace
}  // namespace rovanta
