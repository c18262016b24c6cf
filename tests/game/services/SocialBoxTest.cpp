/*
 * Exercises the SocialBox and the services behind it: sign-in, the local leaderboard, haptics and
 * sharing. Making a SocialBox signs in, unless the run is set offline, and scores reported later
 * go to the board of the current game mode and platform. The box is reached through a static
 * handle that has to survive scene changes, refuse a second box and go empty with its world. The
 * fixture keeps the store and log in a temporary folder and counts how often the leaderboard
 * screen is opened, so outcomes are read from stored scores, log lines and that counter.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/store/PrefsStore.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/core/platform/HapticFeedback.h"
#include "game/services/LocalLeaderboard.h"
#include "game/services/ShareSheet.h"
#include "game/services/SocialBox.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

class Services : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rv::paths::SetDataDir(dir.path());
        rv::log::SetFile(rv::paths::DataFile("log.txt"));
        // Replaces the real screen with a counter. The lambda holds this fixture's address, so
        // TearDown has to clear it before the fixture is gone.
        LocalLeaderboard::SetScreen([this] { ++screensOpened; });
    }
    void TearDown() override {
        LocalLeaderboard::SetScreen({});
        rv::log::SetFile("");
        GameTest::TearDown();
    }
    SocialBox& MakeSocialBox(const char* name = "SocialBox") {
        return world->CreateObject(name).AddComponent<SocialBox>();
    }
    // Counts lines that contain the text, not occurrences; a line holding it twice counts once.
    int LogCount(const std::string& text) const {
        std::ifstream in(rv::paths::DataFile("log.txt"));
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    rv::test::TempDir dir;
    int screensOpened = 0;
};

TEST_F(Services, TheFirstSocialBoxSignsInAndKeepsTheHighestScorePerMode) {
    SocialBox& box = MakeSocialBox();
    // No frame has run yet: the box takes the instance and signs in while it is being added.
    EXPECT_TRUE(SocialBox::instance.Refers(&box));
    EXPECT_TRUE(SocialBox::IsSignedIn());

    Utilities::currentGameMode = GameModeDrive;
    // The best goes 10, 10, 15, 15: a lower or equal score leaves it alone but is still reported,
    // so together with the ferry's 3 the log holds five successes.
    for (int64_t score : {10, 4, 15, 15}) SocialBox::UpdateLeaderboardScore(score);
    Utilities::currentGameMode = GameModeFerry;
    SocialBox::UpdateLeaderboardScore(3);
    EXPECT_EQ(LocalLeaderboard::BestScore("local.rovanta.drive"), 15);
    EXPECT_EQ(LocalLeaderboard::BestScore("local.rovanta.ferry"), 3);
    EXPECT_EQ(LogCount("Successfully reported leaderboard score"), 5);
    EXPECT_EQ(LogCount("Failed to report leaderboard score"), 0);

    // Kept in the store's file across a restart, apart from the preferences.
    rv::Prefs::Close();
    // The store was just closed, so this score has to be read from its file again.
    EXPECT_EQ(LocalLeaderboard::BestScore("local.rovanta.drive"), 15);
    EXPECT_FALSE(rv::Prefs::HasKey("local.rovanta.drive"));
    // Clearing the player's preferences must not clear the leaderboard, though both live in the
    // same store.
    Utilities::DeleteAllKeys();
    EXPECT_EQ(LocalLeaderboard::BestScore("local.rovanta.drive"), 15);
}

TEST_F(Services, OfflineSignInFailsAndScoresAreNotSent) {
    // Has to come before the box is made, because that is when the first sign-in is tried.
    SocialBox::SetOfflineForThisRun(true);
    MakeSocialBox();
    EXPECT_FALSE(SocialBox::IsSignedIn());

    Utilities::currentGameMode = GameModeDrive;
    SocialBox::UpdateLeaderboardScore(20);  // skipped silently: no sign-in is attempted
    // An empty result, not 0: no score was ever stored for this board.
    EXPECT_FALSE(LocalLeaderboard::BestScore("local.rovanta.drive").has_value());
    // The success and failure messages both contain this text, so zero rules out either.
    EXPECT_EQ(LogCount("leaderboard score"), 0);

    // Collects each answer in order, so a callback that came twice or not at all would show. No
    // frame runs in between: the answers arrive before ShowLeaderboards returns.
    std::vector<bool> answers;
    SocialBox::ShowLeaderboards([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(screensOpened, 0);

    // Every attempt while signed out tries again; once the service answers, the screen opens.
    SocialBox::SetOfflineForThisRun(false);
    SocialBox::ShowLeaderboards([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(screensOpened, 1);
    // Signed in: at once, without a new sign-in.
    SocialBox::ShowLeaderboards([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(screensOpened, 2);
}

TEST_F(Services, ALaterSocialBoxRemovesItselfAndTheFirstKeepsWorking) {
    // Both scenes make their own SocialBox, as each must work when it is the first one loaded. The
    // first box outlives the scene it was made in, and the later ones find the instance taken.
    world->RegisterScene("MainScene", [](rv::World& w) { w.CreateObject("SocialBox").AddComponent<SocialBox>(); });
    world->RegisterScene("DriveScene", [](rv::World& w) { w.CreateObject("SocialBox").AddComponent<SocialBox>(); });
    world->LoadSceneNow("MainScene");
    Frames(1);
    SocialBox* first = SocialBox::instance.Get();
    ASSERT_NE(first, nullptr);

    // The list returns to MainScene, where the first box came from, so that scene's own new box
    // must give way as well.
    for (const char* scene : {"DriveScene", "MainScene", "DriveScene"}) {
        world->LoadScene(scene);
        // LoadScene, unlike LoadSceneNow, leaves the change to the coming frames; after two of
        // them the scene is in and its extra box is gone.
        Frames(2);
        std::vector<SocialBox*> boxes;
        world->FindComponents(boxes);
        ASSERT_EQ(boxes.size(), 1u) << scene;
        EXPECT_EQ(boxes[0], first);
        EXPECT_TRUE(SocialBox::instance.Refers(first));
    }
    Utilities::currentGameMode = GameModeDrive;
    SocialBox::UpdateLeaderboardScore(8);
    EXPECT_EQ(LocalLeaderboard::BestScore("local.rovanta.drive"), 8);
}

TEST_F(Services, TheInstanceEndsWithItsWorld) {
    MakeSocialBox();
    ASSERT_TRUE(SocialBox::instance);
    // The old world is destroyed before the new one is built. Assigning alone would build the new
    // one first, with both alive for a moment.
    world.reset();
    world = std::make_unique<rv::World>();
    // The next world's first objects take the same slots; the old handle must not reach them.
    world->CreateObject("Other");
    EXPECT_FALSE(SocialBox::instance);
    SocialBox& box = MakeSocialBox();
    EXPECT_TRUE(SocialBox::instance.Refers(&box));
}

// The ids name the boards where scores are kept, so a changed id would start an empty list.
// Ferry's iOS id ends in "divemode", and the test holds it to that spelling.
TEST_F(Services, LeaderboardIdsOfEachPlatform) {
    const struct {
        rv::RuntimePlatform platform;
        const char* drive;
        const char* ferry;
    } cases[] = {
        {rv::RuntimePlatform::IOS, "com.tamberly.rovanta.drivemode", "com.tamberly.rovanta.divemode"},
        {rv::RuntimePlatform::Android, SocialBox::kAndroidDriveLeaderboardId, SocialBox::kAndroidFerryLeaderboardId},
        {rv::RuntimePlatform::Desktop, "local.rovanta.drive", "local.rovanta.ferry"},
    };
    for (const auto& c : cases) {
        rv::Input::SetPlatform(c.platform);
        EXPECT_EQ(SocialBox::GetLeaderboardId(true), c.drive);
        EXPECT_EQ(SocialBox::GetLeaderboardId(false), c.ferry);
    }
    EXPECT_STRNE(SocialBox::kAndroidDriveLeaderboardId, SocialBox::kAndroidFerryLeaderboardId);
    // A run in Ferry mode reports to the ferry's board on the phone platform as well.
    rv::Input::SetPlatform(rv::RuntimePlatform::Android);
    // A score is dropped while signed out, so a box is needed before reporting.
    MakeSocialBox();
    Utilities::currentGameMode = GameModeFerry;
    SocialBox::UpdateLeaderboardScore(6);
    EXPECT_EQ(LocalLeaderboard::BestScore(SocialBox::kAndroidFerryLeaderboardId), 6);
}

TEST_F(Services, TheHapticServiceIsMadeOnFirstUseAndKept) {
    // The service is static, so this also relies on no earlier test having left one behind.
    EXPECT_EQ(Utilities::hapticFeedback, nullptr);
    Utilities::DoHaptic(HapticKindLightImpact);
    HapticFeedback* service = Utilities::hapticFeedback;
    ASSERT_NE(service, nullptr);
    Utilities::DoHaptic(HapticKindFailure);
    Utilities::DoHaptic(HapticKindNone);
    EXPECT_EQ(Utilities::hapticFeedback, service);
    // The "none" kind counts as a trigger too, although its pulse lasts 0 ms.
    EXPECT_EQ(service->TriggerCount(), 3);
    // Stronger kinds are felt more; "none" is nothing.
    EXPECT_LT(HapticFeedback::PulseFor(HapticKindLightImpact).strength,
              HapticFeedback::PulseFor(HapticKindFailure).strength);
    EXPECT_EQ(HapticFeedback::PulseFor(HapticKindNone).milliseconds, 0);
}

TEST_F(Services, SharingPutsTheTextOnTheClipboardWithANotice) {
    std::vector<std::string> notices;
    // Records the notices in place of showing them, so the comparison below also proves that one
    // share gives exactly one notice. Its text is the localized message, not the shared text.
    ShareSheet::SetNotice([&](const std::string& m) { notices.push_back(m); });
    ShareSheet::Share("I scored 12 in Drive!");
    EXPECT_EQ(rv::Clipboard::Text(), "I scored 12 in Drive!");
    EXPECT_EQ(notices, std::vector<std::string>{Utilities::LocalizedString(TextKeys::kShareCopied)});
}

}  // namespace
}  // namespace rovanta
