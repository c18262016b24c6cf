#include "game/Game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/FrameTimeRecord.h"
#include "engine/platform/SdlServices.h"
#include "engine/store/PrefsStore.h"
#include "game/audio/MusicBox.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveAutopilot.h"
#include "game/drive/DriveGameController.h"
#include "game/ferry/FerryAutopilot.h"
#include "game/ferry/FerryGameScript.h"
#include "game/gift/GiftAutopilot.h"
#include "game/gift/PendingGift.h"
#include "game/scenes/DriveScene.h"
#include "game/scenes/FerryScene.h"
#include "game/scenes/GiftScene.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/UiDemoScene.h"
#include "game/services/CrashReporter.h"
#include "game/services/ShareNotice.h"
#include "game/services/ShareSheet.h"
#include "game/services/SocialBox.h"

namespace rovanta {

namespace {
GameOptions gOptions;
bool gToldNotSaved = false;
// What the built-in players' thinking costs a frame (their BeforeFrame), for the stats line; made
// in the first frame they play.
std::optional<rv::FrameTimeRecord> gAutopilotUs;
}  // namespace

void RegisterScenes(rv::World& world) {
    // A scene of nothing but a camera: tests and benchmarks switch to it to close the scene they ran.
    world.RegisterScene("EmptyScene", [](rv::World& w) { w.CreateObject("Main Camera"); });
    world.RegisterScene(UiDemoScene::kName, &UiDemoScene::Build);
    world.RegisterScene(MainScene::kName, &MainScene::Build);
    world.RegisterScene(FerryScene::kName, &FerryScene::Build);
    world.RegisterScene(DriveScene::kName, &DriveScene::Build);
    world.RegisterScene(GiftScene::kName, &GiftScene::Build);
}

std::string OpeningScene() { return MainScene::kName; }

void StartServices(const GameOptions& options) {
    gOptions = options;
    gToldNotSaved = false;
    CrashReporter::Initialize(rv::paths::DataFile("crash.txt"));
    rv::Prefs::Open(rv::paths::DataFile("prefs.sqlite"));
    // A gift wheel stopped by the end of the last run (closed or killed mid-spin) pays now.
    PendingGift::PayAtStart();
    SocialBox::SetOfflineForThisRun(options.offline);
    rv::InstallSdlServices();
}

void TellWhenProgressIsNotSaved(rv::World& world) {
    // Once a run, over the first scene: the store explains itself in the log; the player is told
    // in a line, for as long as it takes to read it.
    if (gToldNotSaved) return;
    gToldNotSaved = true;
    if (!rv::Prefs::Store().SavesToDisk())
        ShareNotice::Show(world, Utilities::LocalizedString(TextKeys::kProgressNotSaved), kNotSavedNoticeSeconds);
}

void BeforeFrame(rv::World& world) {
    TellWhenProgressIsNotSaved(world);
    if (!gOptions.autopilot) return;
    static DriveAutopilot driveAutopilot;
    static GiftAutopilot giftAutopilot;
    static FerryAutopilot ferryAutopilot;
    const auto start = std::chrono::steady_clock::now();
    if (world.ActiveSceneName() == DriveScene::kName) driveAutopilot.BeforeFrame(world);
    if (world.ActiveSceneName() == GiftScene::kName) giftAutopilot.BeforeFrame(world);
    if (world.ActiveSceneName() == FerryScene::kName) ferryAutopilot.BeforeFrame(world);
    if (!gAutopilotUs) gAutopilotUs.emplace();
    gAutopilotUs->Add(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start).count());
}

std::string ExtraStats() {
    // Runs and best score of this process (either mode), and the stored coin balance.
    // A run still going at exit counts towards the best score as it stands.
    int best = DriveGameController::bestScoreOfProcess;
    if (rv::World* w = rv::World::CurrentOrNull()) {
        if (Utilities::currentGameState == GameStateInGame) {
            if (const auto* driver = w->FindComponent<DriveGameController>())
                best = std::max(best, driver->CurrentScore());
            if (const auto* ferry = w->FindComponent<FerryGameScript>()) best = std::max(best, ferry->CurrentScore());
        }
    }
    std::string autopilot;
    if (gOptions.autopilot && gAutopilotUs) {
        char buf[160];
        std::snprintf(buf, sizeof buf, ",\"autopilot_us_p50\":%.1f,\"autopilot_us_p99\":%.1f,\"autopilot_us_max\":%.1f",
                      gAutopilotUs->Percentile(0.5), gAutopilotUs->Percentile(0.99), gAutopilotUs->Max());
        autopilot = buf;
    }
    return ",\"runs\":" + std::to_string(DriveGameController::runsEnded) + ",\"best_score\":" + std::to_string(best) +
           ",\"coins\":" + std::to_string(Utilities::GetCoinsCount()) + autopilot;
}

void StopServices() {
    rv::UninstallSdlServices();
    rv::Prefs::Close();
    CrashReporter::Shutdown();
}

void ResetProcessStateForTests() {
    rv::Prefs::Close();
    Utilities::ResetForTests();
    MusicBox::ResetForTests();
    SocialBox::ResetForTests();
    ShareSheet::SetNotice({});
    rv::Physics2D::ResetSettings();
    gOptions = {};
    gToldNotSaved = false;
    gAutopilotUs.reset();
}

}  // namespace rovanta
