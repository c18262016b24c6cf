#include <gtest/gtest.h>

#include <string>

#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"
#include "game/Game.h"
#include "game/core/Constants.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/core/progress/ProgressStore.h"
#include "game/services/LeaderboardScreen.h"
#include "game/services/LocalLeaderboard.h"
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

// Noon UTC of a day, so the day reads the same in any time zone of the machine the test runs on.
constexpr int64_t kNoon24Dec2026 = 1798113600;
constexpr int64_t kDay = 86400;

TEST_F(ServiceScreens, TheLeaderboardCardListsEachModesBestRunsWithTheirDays) {
    // Runs reported on three days; the Ferry list is empty.
    Utilities::currentGameMode = GameModeDrive;
    const std::pair<int, int64_t> runs[] = {{15, kNoon24Dec2026},
                                            {9, kNoon24Dec2026 - kDay},
                                            {22, kNoon24Dec2026 + kDay},
                                            {9, kNoon24Dec2026 - 2 * kDay}};
    for (auto [score, time] : runs) {
        progress::SetUtcNowForTests(time);
        SocialBox::UpdateLeaderboardScore(score);
    }
    progress::SetUtcNowForTests(std::nullopt);

    bool answered = false;
    SocialBox::ShowLeaderboards([&](bool ok) { answered = ok; });
    EXPECT_TRUE(answered);
    ASSERT_NE(LeaderboardScreen::Current(), nullptr);
    Frames(1);
    const std::string drive = "LeaderboardCanvas/Window/Card/DriveColumn/";
    auto row = [&](int i) {
        const std::string r = drive + "Row" + std::to_string(i) + "/";
        return LabelText((r + "Rank").c_str()) + " " + LabelText((r + "Score").c_str()) + " " +
               LabelText((r + "Date").c_str());
    };
    EXPECT_EQ(LabelText((drive + "Header").c_str()), "Drive");
    // Best first; of two equal scores the earlier run.
    EXPECT_EQ(row(1), "1 22 12/25/2026");
    EXPECT_EQ(row(2), "2 15 12/24/2026");
    EXPECT_EQ(row(3), "3 9 12/22/2026");
    EXPECT_EQ(row(4), "4 9 12/23/2026");
    EXPECT_FALSE(world->Find((drive + "Row5").c_str())->activeSelf());
    // The latest run (22, on the 25th) stands out from the rest.
    auto band = [&](int i) {
        return world->Find((drive + "Row" + std::to_string(i)).c_str())->GetComponent<rv::Image>()->color;
    };
    for (int i : {2, 3, 4}) EXPECT_NE(band(1), band(i)) << i;
    EXPECT_FALSE(world->Find((drive + "Empty").c_str())->activeSelf());
    EXPECT_EQ(LabelText("LeaderboardCanvas/Window/Card/FerryColumn/Empty"), "No runs yet");
    EXPECT_TRUE(world->Find("LeaderboardCanvas/Window/Card/FerryColumn/Empty")->activeInHierarchy());

    // In Arabic Drive stands on the right, first in the reading direction, and days read day first.
    rv::Prefs::SetString(Constants::LastSelectedLanguageKey, "AR");
    Frames(1);
    auto x = [&](const char* path) { return world->Find(path)->GetComponent<rv::RectTransform>()->ScreenPosition().x; };
    EXPECT_GT(x("LeaderboardCanvas/Window/Card/DriveColumn"), x("LeaderboardCanvas/Window/Card/FerryColumn"));
    EXPECT_EQ(LabelText((drive + "Row1/Date").c_str()), "25/12/2026");
    EXPECT_GT(x((drive + "Row1/Rank").c_str()), x((drive + "Row1/Date").c_str()));
}

TEST_F(ServiceScreens, TheLeaderboardCardDimsTheGameTakesItsTapsAndCloses) {
    // A button of the game under the card.
    rv::GameObject& canvas = rv::UiFactory::Canvas(*world, "GameCanvas", 10);
    int gameTaps = 0;
    rv::Button& under = rv::UiFactory::ButtonWithImage(canvas, "Under", nullptr, {0.5f, 0.5f}, {0, 0}, {1920, 1080});
    under.onClick.AddListener([&] { ++gameTaps; });
    Tap("GameCanvas/Under");
    ASSERT_EQ(gameTaps, 1);

    SocialBox::ShowLeaderboards({});
    ASSERT_NE(LeaderboardScreen::Current(), nullptr);
    Frames(20);  // popped in
    EXPECT_EQ(world->Find("LeaderboardCanvas/Window/Card")->GetComponent<rv::CanvasGroup>()->alpha, 1);
    EXPECT_GT(world->Find("LeaderboardCanvas/Dim")->GetComponent<rv::Image>()->color.a, 0.4f);
    // A tap beside the card and one on it reach nothing of the game.
    Tap("LeaderboardCanvas/Dim");
    Tap("LeaderboardCanvas/Window/Card");
    EXPECT_EQ(gameTaps, 1);
    EXPECT_NE(LeaderboardScreen::Current(), nullptr);

    // The back key closes it as the close button does; it fades out and goes, and the game takes
    // taps again.
    rv::Input::BeginFrame(1.0f / 60);
    rv::Input::KeyDown(rv::Key::Escape);
    world->Step(1.0f / 60);
    EXPECT_EQ(LeaderboardScreen::Current(), nullptr);
    Tap("GameCanvas/Under");
    EXPECT_EQ(gameTaps, 2);
    Frames(15);
    EXPECT_EQ(world->Find("LeaderboardCanvas"), nullptr);

    // Opened again (twice: one card) and closed by its button.
    SocialBox::ShowLeaderboards({});
    SocialBox::ShowLeaderboards({});
    int screens = 0;
    for (rv::GameObject* r : world->Roots()) screens += r->name() == "LeaderboardCanvas";
    EXPECT_EQ(screens, 1);
    Frames(20);
    Tap("LeaderboardCanvas/Window/Card/CloseButton");
    EXPECT_EQ(LeaderboardScreen::Current(), nullptr);
}

// A best kept by an older build, before runs had their day, leads its list without one.
TEST_F(ServiceScreens, TheLeaderboardCardShowsABestFromBeforeRunsWereDated) {
    rv::Prefs::Store().Exec(
        "CREATE TABLE leaderboard (id TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL) WITHOUT ROWID;"
        "INSERT INTO leaderboard VALUES ('local.rovanta.ferry', 40);");
    Utilities::currentGameMode = GameModeFerry;
    progress::SetUtcNowForTests(kNoon24Dec2026);
    SocialBox::UpdateLeaderboardScore(12);
    progress::SetUtcNowForTests(std::nullopt);
    SocialBox::ShowLeaderboards({});
    Frames(1);
    const std::string ferry = "LeaderboardCanvas/Window/Card/FerryColumn/";
    EXPECT_EQ(LabelText((ferry + "Row1/Score").c_str()), "40");
    EXPECT_EQ(LabelText((ferry + "Row1/Date").c_str()), "\xE2\x80\x93");
    EXPECT_EQ(LabelText((ferry + "Row2/Score").c_str()), "12");
    EXPECT_EQ(LabelText((ferry + "Row2/Date").c_str()), "12/24/2026");
    EXPECT_EQ(LocalLeaderboard::BestScore(SocialBox::GetLeaderboardId(false)), 40);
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
