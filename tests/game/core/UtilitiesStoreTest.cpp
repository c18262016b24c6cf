#include <gtest/gtest.h>

#include <cstdint>

#include <string>

#include "engine/core/Paths.h"
#include "engine/store/PrefsStore.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

// A fresh installation: the store in a temporary data folder, game state at its start values.
class ProgressStore : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rv::paths::SetDataDir(dir.path());  // the store is closed: its next use opens this folder's
    }
    // As after a restart of the game: the store is read again from disk.
    void Restart() { ResetProcessStateForTests(); }
    rv::test::TempDir dir;
};

TEST_F(ProgressStore, AFreshInstallationReadsItsDefaults) {
    EXPECT_EQ(Utilities::GetCoinsCount(), 0);
    EXPECT_EQ(Utilities::GetCoinsCountString(), "0");
    EXPECT_EQ(Utilities::GetBestLocalScore(), 0);
    Utilities::currentGameMode = GameModeDrive;
    EXPECT_EQ(Utilities::GetBestLocalScore(), 0);
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), "default_skin_key");
    EXPECT_EQ(Utilities::GetLastSelectedMusic(), "default_music_key");
    EXPECT_FALSE(Utilities::GetRandomSkinToggleState());
    EXPECT_EQ(Utilities::GetPreviousSceneName(), "");
    EXPECT_EQ(rv::Prefs::GetString(Constants::LastSelectedLanguageKey), "");  // reads as English
    EXPECT_EQ(rv::Prefs::GetInt(Constants::IsMutedSoundKey), 0);
    for (const char* flag :
         {Constants::IsShowWelcomeMessageKey, Constants::IsShowedDriveTutorialKey, Constants::IsShowedFerryTutorialKey,
          Constants::IsShowedHelpFactMessageKey, Constants::IsShowedHelpSkinsMessageKey})
        EXPECT_FALSE(Utilities::IsShowedMessage(flag)) << flag;
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "00:00:00");
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey("default_skin_key"));
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey("default_music_key"));
    EXPECT_FALSE(Utilities::IsPurchasedItemWithKey("skin_red_key"));
}

TEST_F(ProgressStore, WritesAreOnDiskWhenTheCallReturns) {
    Utilities::UpdateCoinsCount(12345);
    Utilities::UpdateLastSelectedSkin("skin_red_key");
    Utilities::UpdateRandomSkinState(true);
    Utilities::PurchaseInShop("fact_3_key");
    Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
    Utilities::UpdatePreviousSceneName("DriveScene");

    // Another connection sees every value at once: nothing waits for the game to close.
    rv::PrefsStore other;
    ASSERT_TRUE(other.Open(rv::paths::DataFile("prefs.sqlite")));
    EXPECT_EQ(other.GetInt(Constants::CoinsCountKey), 12345);
    EXPECT_EQ(other.GetString(Constants::LastSelectedSkinKey), "skin_red_key");
    EXPECT_EQ(other.GetInt(Constants::RandomSkinToggleStateKey), 1);
    EXPECT_EQ(other.GetInt("fact_3_key"), 1);
    EXPECT_EQ(other.GetInt(Constants::IsShowWelcomeMessageKey), 1);
    EXPECT_EQ(other.GetString(Constants::PreviousSceneKey), "DriveScene");
    other.Close();

    Restart();
    EXPECT_EQ(Utilities::GetCoinsCountString(), "12,345");
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey("fact_3_key"));
    EXPECT_TRUE(Utilities::GetRandomSkinToggleState());
    Utilities::UpdateRandomSkinState(false);
    EXPECT_EQ(rv::Prefs::GetInt(Constants::RandomSkinToggleStateKey), 0);
}

TEST_F(ProgressStore, ReadTestsOfEachKey) {
    // Empty selections fall back to the defaults.
    Utilities::UpdateLastSelectedSkin("");
    Utilities::UpdateLastSelectedMusic("");
    EXPECT_EQ(Utilities::GetLastSelectedSkin(), "default_skin_key");
    EXPECT_EQ(Utilities::GetLastSelectedMusic(), "default_music_key");
    // The random skin is on only for exactly 1; a shown flag is any positive value; an item is
    // owned for any non-zero value.
    rv::Prefs::SetInt(Constants::RandomSkinToggleStateKey, 2);
    EXPECT_FALSE(Utilities::GetRandomSkinToggleState());
    rv::Prefs::SetInt("flag", -1);
    EXPECT_FALSE(Utilities::IsShowedMessage("flag"));
    rv::Prefs::SetInt("flag", 3);
    EXPECT_TRUE(Utilities::IsShowedMessage("flag"));
    rv::Prefs::SetInt("skin_blue_key", -4);
    EXPECT_TRUE(Utilities::IsPurchasedItemWithKey("skin_blue_key"));
}

TEST_F(ProgressStore, CoinsAreGroupedByThousands) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1234567, "1,234,567"},
        {-12345, "-12,345"},
        {INT32_MIN, "-2,147,483,648"},
    };
    for (auto [value, text] : cases) {
        Utilities::UpdateCoinsCount(value);
        EXPECT_EQ(Utilities::GetCoinsCountString(), text);
    }
}

TEST_F(ProgressStore, AddingCoinsToADamagedBalanceStaysInRange) {
    Utilities::UpdateCoinsCount(40);
    EXPECT_EQ(Utilities::CoinsCountPlus(2), 42);
    // A store that was tampered with or damaged may hold a balance at the top of the range.
    Utilities::UpdateCoinsCount(INT32_MAX - 1);
    EXPECT_EQ(Utilities::CoinsCountPlus(250), INT32_MAX);
    Utilities::UpdateCoinsCount(INT32_MIN + 1);
    EXPECT_EQ(Utilities::CoinsCountPlus(-5), INT32_MIN);
}

TEST_F(ProgressStore, TheBestScoreKeyFollowsTheMode) {
    // Before any game scene has started, the mode is none and the ferry's key is used.
    ASSERT_EQ(Utilities::currentGameMode, GameModeNone);
    Utilities::UpdateBestLocalScore(7);
    EXPECT_EQ(rv::Prefs::GetInt("com.tamberly.rovanta.divemode"), 7);
    Utilities::currentGameMode = GameModeDrive;
    EXPECT_EQ(Utilities::GetBestLocalScore(), 0);
    Utilities::UpdateBestLocalScore(12);
    EXPECT_EQ(rv::Prefs::GetInt("com.tamberly.rovanta.drivemode"), 12);
    Utilities::currentGameMode = GameModeFerry;
    EXPECT_EQ(Utilities::GetBestLocalScore(), 7);
    // No comparison: the caller writes only a better score.
    Utilities::UpdateBestLocalScore(3);
    EXPECT_EQ(Utilities::GetBestLocalScore(), 3);
}

TEST_F(ProgressStore, FirstLaunchIsTrueOnceAlsoAcrossARestart) {
    EXPECT_TRUE(Utilities::IsFirstLaunch());
    EXPECT_FALSE(Utilities::IsFirstLaunch());
    Restart();
    EXPECT_FALSE(Utilities::IsFirstLaunch());
    Utilities::DeleteAllKeys();
    Restart();
    EXPECT_TRUE(Utilities::IsFirstLaunch());
}

TEST_F(ProgressStore, DeleteAllKeysGoesBackToAFreshInstallation) {
    Utilities::UpdateCoinsCount(50);
    Utilities::PurchaseInShop("skin_red_key");
    Utilities::ResetGiftCountdown();
    Utilities::DeleteAllKeys();
    Restart();
    EXPECT_EQ(Utilities::GetCoinsCount(), 0);
    EXPECT_FALSE(Utilities::IsPurchasedItemWithKey("skin_red_key"));
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "00:00:00");
}

TEST_F(ProgressStore, LoadPreviousSceneAsksForTheStoredScene) {
    world->RegisterScene("MainScene", [](rv::World& w) { w.CreateObject("Menu"); });
    world->RegisterScene("GiftScene", [](rv::World& w) { w.CreateObject("Wheel"); });
    world->LoadSceneNow("GiftScene");
    // No stored scene: the request names no scene and the wheel stays.
    Utilities::LoadPreviousScene();
    Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), "GiftScene");
    Utilities::UpdatePreviousSceneName("MainScene");
    Utilities::LoadPreviousScene();
    Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), "MainScene");
}

// 2026-03-14 15:09:26 UTC.
constexpr int64_t kNow = 1773500966;

TEST_F(ProgressStore, GiftCountdown) {
    Utilities::SetUtcNowForTests(kNow);
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"03/14/2026 15:09:26", "00:00:00"},  // exactly now: due
        {"03/14/2026 15:09:27", "00:00:01"},
        {"03/14/2026 15:09:25", "00:00:00"},  // past
        {"03/15/2026 17:12:30", "02:03:04"},  // 1 day 2 h 3 min 4 s: whole days are not shown
        {"03/14/2026 21:09:26", "06:00:00"},
        {"12/31/2026 23:59:59", "08:50:33"},
        // Damaged or foreign values make the gift due at once.
        {"garbage", "00:00:00"},
        {"14/03/2026 15:09:27", "00:00:00"},   // day and month swapped: month 14
        {"3/14/2026 15:09:27", "00:00:00"},    // one-digit month
        {"03.14.2026 15:09:27", "00:00:00"},   // other separators
        {"03/14/2026 15:09:27 ", "00:00:00"},  // trailing space
        {"02/30/2026 15:09:27", "00:00:00"},   // no such day
        {"03/14/2026 24:00:00", "00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        rv::Prefs::SetString(Constants::NextGiftTimeIntervalKey, c.stored);
        EXPECT_EQ(Utilities::GetGiftCountdownString(), c.shown);
    }
    rv::Prefs::SetString(Constants::NextGiftTimeIntervalKey, "garbage");
    EXPECT_EQ(Utilities::GetNextGiftTime(), Utilities::kEarliestGiftTime);
    rv::Prefs::SetString(Constants::NextGiftTimeIntervalKey, "");
    EXPECT_EQ(Utilities::GetNextGiftTime(), kNow);
}

TEST_F(ProgressStore, ASpinRestartsTheSixHourCountdown) {
    Utilities::SetUtcNowForTests(kNow);
    EXPECT_EQ(Utilities::ResetGiftCountdown(), kNow + 6 * 3600);
    EXPECT_EQ(rv::Prefs::GetString(Constants::NextGiftTimeIntervalKey), "03/14/2026 21:09:26");
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "06:00:00");
    Utilities::SetUtcNowForTests(kNow + 6 * 3600 - 61);
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "00:01:01");
    Utilities::SetUtcNowForTests(kNow + 6 * 3600);
    EXPECT_EQ(Utilities::GetGiftCountdownString(), "00:00:00");
    // Written across a year's end and read back.
    Utilities::SetUtcNowForTests(1798761599 - 3600);  // 2026-12-31 22:59:59
    Utilities::ResetGiftCountdown();
    EXPECT_EQ(rv::Prefs::GetString(Constants::NextGiftTimeIntervalKey), "01/01/2027 04:59:59");
    EXPECT_EQ(Utilities::GetNextGiftTime(), 1798761599 - 3600 + 6 * 3600);
}

}  // namespace
}  // namespace rovanta
