// rovanta: the executable. Reads the command line, sets up the data folder and log, and runs the loop.
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/ResourceFolder.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/FirstFrameArt.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/MessageWindow.h"
#include "engine/store/PrefsStore.h"
#include "engine/text/FontRegistry.h"
#include "game/Game.h"
#include "game/core/Version.h"
#include "game/core/platform/AnalyticsLog.h"

namespace {
// Another copy of the game holds the data folder.
constexpr int kExitFolderInUse = 3;
// The font files the system chose, kept so the next start need not ask it again.
constexpr const char* kFontChoicesFile = "font-choices.txt";
#ifdef __EMSCRIPTEN__
// In a browser the page unpacks the asset folder here, and keeps the data folder in the browser's
// own storage, mounted here before the game starts.
constexpr const char* kWebAssetDir = "/assets";
constexpr const char* kWebDataDir = "/data";
#endif

std::filesystem::path ExecutablePath(const char* argv0) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::filesystem::path(std::string(buf, size_t(n))) : std::filesystem::absolute(argv0);
}
}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // One heap for every thread: the start-up helpers and the mixer allocate little, and a heap of
    // their own each would keep its pages for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
#endif
    rovanta::CommandLine cl;
    std::string error;
    if (!rovanta::ParseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "rovanta: %s\n%s", error.c_str(), rovanta::UsageText());
        return 2;
    }
    if (cl.help) {
        std::fputs(rovanta::UsageText(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("rovanta %s\n", rovanta::kVersion);
        return 0;
    }
    if (!rovanta::CheckPaths(cl, error)) {
        std::fprintf(stderr, "rovanta: %s\n", error.c_str());
        return 2;
    }
    std::string assetDir = cl.assetDir;
#ifdef __EMSCRIPTEN__
    if (assetDir.empty()) assetDir = kWebAssetDir;
#endif
    if (assetDir.empty()) {
        std::string searched;
        assetDir = rovanta::FindResourceFolder(ExecutablePath(argv[0]), ROVANTA_INSTALLED_ASSET_DIR, searched);
        if (assetDir.empty()) {
            std::fprintf(
                stderr, "rovanta: the game's resources are not installed (looked in %s); name them with --assets DIR\n",
                searched.c_str());
            return 2;
        }
    }
    std::string dataDirNote;
#ifdef __EMSCRIPTEN__
    const std::string dataDir = cl.dataDir.empty() ? kWebDataDir : cl.dataDir;
#else
    const std::string dataDir = cl.dataDir.empty() ? rv::paths::DefaultDataDir(&dataDirNote) : cl.dataDir;
#endif
    if (!rovanta::CheckDataDir(dataDir, error)) {
        std::fprintf(stderr, "rovanta: %s\n", error.c_str());
        return 2;
    }
    ::umask(077);  // progress, logs and analytics are the player's own
    rv::paths::SetDataDir(dataDir);
    // One game per data folder: a second one would write its own idea of the balance over the
    // first's. It stops here, before it has changed anything (not even the log).
    rv::FolderLock folderLock;
    std::string lockDetail;
    const rv::FolderLock::Result lock = folderLock.Take(rv::paths::DataDir(), lockDetail);
    if (lock == rv::FolderLock::Result::HeldByAnother) {
        const std::string message = "Rovanta is already running with this data folder (" + lockDetail + "):\n" +
                                    rv::paths::DataDir() + "\nClose that game first; this one has changed nothing.";
        std::fprintf(stderr, "rovanta: %s\n", message.c_str());
        if (!cl.run.headless) rv::ShowMessageWindow("Rovanta", message);
        return kExitFolderInUse;
    }
    rv::log::SetFile(rv::paths::DataFile("log.txt"));
    if (rv::browser::InBrowser()) {
        // The page keeps the data folder in the browser's storage, copied there after each save
        // (app/web/storage.js); the events show in the console beside the log.
        rv::Prefs::SetAfterSave(rv::browser::PersistDataFolder);
        rovanta::AnalyticsLog::SetEchoToLog(true);
        // A phone's browser plays with the phone's controls, a desktop's with keys and mouse.
        if (!cl.hasPlatform) cl.platform = rv::browser::ControlsPlatform();
    }
    if (!dataDirNote.empty()) RV_LOG_WARN("APP", "%s", dataDirNote.c_str());
    if (lock == rv::FolderLock::Result::NotPossible)
        RV_LOG_WARN("APP", "the data folder cannot be locked (%s); another copy of the game could use it too",
                    lockDetail.c_str());
    rv::paths::SetAssetRoot(assetDir);
    rv::FontRegistry::Shared().RememberChoicesIn(rv::paths::DataFile(kFontChoicesFile));
    if (cl.hasSeed) rv::random::Seed(cl.seed);
    rv::Input::SetPlatform(cl.platform);
    RV_LOG_INFO("APP", "Rovanta %s start: data %s, assets %s, platform %s", rovanta::kVersion,
                rv::paths::DataDir().c_str(), rv::paths::AssetRoot().c_str(), rv::Input::PlatformName(cl.platform));

    // Headless runs never open a sound card; the mixer runs on the dummy output instead.
    rv::AudioDevice::SetHeadless(cl.run.headless);
    rv::World world;
    rv::InstallEngineSystems(world);
    rovanta::GameOptions options;
    options.autopilot = cl.autopilot;
    options.offline = cl.offline;
    rovanta::StartServices(options);
    rovanta::RegisterScenes(world);
    const std::string scene = cl.scene.empty() ? rovanta::OpeningScene() : cl.scene;
    if (!world.HasScene(scene)) {
        std::string known;
        for (const std::string& name : world.SceneNames()) known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "rovanta: no scene named %s (the scenes are: %s)\n", scene.c_str(), known.c_str());
        return 2;
    }
    world.LoadSceneNow(scene);
    // The opening screen's pictures are decoded beside the window's opening, which mostly waits on
    // the display; the first frame then finds them ready.
    rv::FirstFrameArt firstFrameArt;
    if (!cl.run.headless) firstFrameArt.Start(world);

    rv::RunHooks hooks;
    long framesBegun = 0;
    hooks.beforeFrame = [&] {
        if (++framesBegun == 1) firstFrameArt.Finish();
        if (framesBegun == 2) {
            firstFrameArt.Settle();
#if defined(__GLIBC__)
            // What start-up let go of (decoding scratch, the pictures the first frame did not draw)
            // goes back to the system rather than staying in the heap for the rest of the run.
            malloc_trim(0);
#endif
        }
        rovanta::BeforeFrame(world);
    };
    hooks.extraStats = [] { return rovanta::ExtraStats(); };
    hooks.atExit = [] { rovanta::StopServices(); };
    cl.run.icon = "Icons/appIcon";
    const int rc = rv::Run(world, cl.run, hooks);
    RV_LOG_INFO("APP", "exit");
    rv::UninstallEngineSystems(world);
    rv::AudioDevice::Close();
    return rc;
}
