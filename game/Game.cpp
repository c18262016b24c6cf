#include "game/Game.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/SdlServices.h"
#include "engine/store/PrefsStore.h"
#include "game/scenes/UiDemoScene.h"
#include "game/services/CrashReporter.h"
#include "game/services/SocialBox.h"

namespace rovanta {

namespace {
GameOptions gOptions;
}

void RegisterScenes(rv::World& world) {
    // Until the game's own scenes exist, an empty scene stands in.
    world.RegisterScene("EmptyScene", [](rv::World& w) { w.CreateObject("Main Camera"); });
    world.RegisterScene(UiDemoScene::kName, &UiDemoScene::Build);
}

std::string OpeningScene() { return UiDemoScene::kName; }

void StartServices(const GameOptions& options) {
    gOptions = options;
    CrashReporter::Initialize(rv::paths::DataFile("crash.txt"));
    rv::Prefs::Open(rv::paths::DataFile("prefs.sqlite"));
    SocialBox::SetOfflineForThisRun(options.offline);
    rv::InstallSdlServices();
}

void BeforeFrame(rv::World&) {}

std::string ExtraStats() { return ",\"runs\":0,\"best_score\":0,\"coins\":0"; }

void StopServices() {
    rv::UninstallSdlServices();
    rv::Prefs::Close();
    CrashReporter::Shutdown();
}

}  // namespace rovanta
