#include <gtest/gtest.h>

#include <string>

#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/Game.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/services/LeaderboardScreen.h"
#include "game/services/ShareNotice.h"
#include "game/services/ShareSheet.h"
#include "game/services/SocialBox.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

// A scene with the SocialBox, the UI's touch routing and the tweens running.
class ServiceScreens : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rv::paths::SetDataDir(dir.path());
        rv::Screen::SetSize(1920, 1080);
        world->AddSystem(&ui);
        world->AddSystem(&tweens);
        world->CreateObject("SocialBox").AddComponent<SocialBox>();
    }
    void TearDown() override {
        rv::tween::KillAll();
        world->RemoveSystem(&tweens);
        world->RemoveSystem(&ui);
        GameTest::TearDown();
    }
    std::string LabelText(const char* path) const {
        rv::GameObject* go = world->Find(path);
        return go && go->GetComponent<rv::Label>() ? go->GetComponent<rv::Label>()->text() : "<none>";
    }
    void Tap(const char* path) {
        rv::GameObject* go = world->Find(path);
        ASSERT_NE(go, nullptr) << path;
        rv::UiEventSystem::RefreshLayout();
        const rv::Vec2 at = go->GetComponent<rv::RectTransform>()->ScreenPosition();
        rv::Input::BeginFrame(1.0f / 60);
        rv::Input::FingerDown(0, at);
        world->Step(1.0f / 60);
        rv::Input::BeginFrame(1.0f / 60);
        rv::Input::FingerUp(0, at);
        world->Step(1.0f / 60);
        Frames(1);
    }
    rv::test::TempDir dir;
    rv::UiEventSystem ui;
    rv::TweenSystem tweens;
};

TEST_F(ServiceScreens, TheLeaderboardScreenShowsTheBestOfEachModeAndCloses) {
    Utilities::currentGameMode = GameModeDrive;
    SocialBox::UpdateLeaderboardScore(15);
    SocialBox::UpdateLeaderboardScore(9);

    bool answered = false;
    SocialBox::ShowLeaderboards([&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered);
    ASSERT_NE(LeaderboardScreen::Current(), nullptr);
    EXPECT_EQ(LabelText("LeaderboardCanvas/Window/DriveRow"), "Drive: 15");
    EXPECT_EQ(LabelText("LeaderboardCanvas/Window/FerryRow"), "Ferry: -");

    // A tap on the dimmed game behind does nothing; the close button closes.
    Frames(2);
    Tap("LeaderboardCanvas/Dim");
    EXPECT_NE(LeaderboardScreen::Current(), nullptr);
    Tap("LeaderboardCanvas/Window/CloseButton");
    EXPECT_EQ(LeaderboardScreen::Current(), nullptr);
    EXPECT_EQ(world->Find("LeaderboardCanvas"), nullptr);

    // Opened again it shows what was reported since.
    Utilities::currentGameMode = GameModeFerry;
    SocialBox::UpdateLeaderboardScore(4);
    SocialBox::ShowLeaderboards({});
    SocialBox::ShowLeaderboards({});  // a second open keeps one screen
    EXPECT_EQ(LabelText("LeaderboardCanvas/Window/FerryRow"), "Ferry: 4");
    int screens = 0;
    for (rv::GameObject* r : world->Roots()) screens += r->name() == "LeaderboardCanvas";
    EXPECT_EQ(screens, 1);
}

TEST_F(ServiceScreens, AShareNoticeFadesOnRealTimeAndGoes) {
    Utilities::DoPause();  // shared from the game-over panel or a pause: the notice still goes
    ShareSheet::Share("I scored 3 in Ferry!");
    EXPECT_EQ(rv::Clipboard::Text(), "I scored 3 in Ferry!");
    ShareNotice* notice = ShareNotice::Current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Message(), Utilities::LocalizedString(TextKeys::kShareCopied));
    auto* group = notice->gameObject().GetComponent<rv::CanvasGroup>();
    EXPECT_FALSE(group->blocksRaycasts);  // the game under it stays playable

    Frames(60);  // 1 s: still fully shown
    ASSERT_NE(ShareNotice::Current(), nullptr);
    EXPECT_EQ(group->alpha, 1.0f);
    Frames(45);  // 1.75 s: fading
    ASSERT_NE(ShareNotice::Current(), nullptr);
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    // A second share shows it afresh.
    ShareSheet::Share("again");
    EXPECT_EQ(ShareNotice::Current(), notice);
    Frames(60);
    EXPECT_EQ(group->alpha, 1.0f);
    Frames(75);
    EXPECT_EQ(ShareNotice::Current(), nullptr);
}

// A run whose store cannot save tells the player once, over the first scene, and lets play go on.
TEST_F(ServiceScreens, APlayerIsToldOnceWhenProgressCannotBeSaved) {
    rv::Prefs::Open(dataDir->path() + "/no/such/folder/prefs.sqlite");
    ASSERT_FALSE(rv::Prefs::Store().SavesToDisk());
    TellWhenProgressIsNotSaved(*world);
    ShareNotice* notice = ShareNotice::Current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Message(), Utilities::LocalizedString(TextKeys::kProgressNotSaved));
    EXPECT_FALSE(notice->gameObject().GetComponent<rv::CanvasGroup>()->blocksRaycasts);
    Frames(int(kNotSavedNoticeSeconds * 60) - 10);
    EXPECT_NE(ShareNotice::Current(), nullptr) << "up long enough to read";
    Frames(120);
    EXPECT_EQ(ShareNotice::Current(), nullptr);
    TellWhenProgressIsNotSaved(*world);
    EXPECT_EQ(ShareNotice::Current(), nullptr) << "once a run";
    rv::Prefs::Close();
}

}  // namespace
}  // namespace rovanta
