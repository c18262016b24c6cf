// rovanta: the executable. Reads the command line, sets up the data folder and log, and runs the loop.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/EngineSystems.h"
#include "game/Game.h"

namespace {
// Packaged assets sit beside the executable in the build tree (build/assets).
std::string DefaultAssetDir(const char* argv0) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::filesystem::path exe = n > 0 ? std::filesystem::path(std::string(buf, size_t(n))) : std::filesystem::path(argv0);
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "assets")) return (dir / "assets").string();
        if (dir == dir.root_path()) break;
    }
    return "assets";
}
}  // namespace

int main(int argc, char** argv) {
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
    ::umask(077);  // progress, logs and analytics are the player's own
    rv::paths::SetDataDir(cl.dataDir.empty() ? rv::paths::DefaultDataDir() : cl.dataDir);
    rv::log::SetFile(rv::paths::DataFile("log.txt"));
    rv::paths::SetAssetRoot(cl.assetDir.empty() ? DefaultAssetDir(argv[0]) : cl.assetDir);
    if (cl.hasSeed) rv::random::Seed(cl.seed);
    rv::Input::SetPlatform(cl.platform);
    RV_LOG_INFO("APP", "start: data %s, assets %s, platform %s", rv::paths::DataDir().c_str(),
                rv::paths::AssetRoot().c_str(), rv::Input::PlatformName(cl.platform));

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
        std::fprintf(stderr, "rovanta: no scene named %s\n", scene.c_str());
        return 2;
    }
    world.LoadSceneNow(scene);

    rv::RunHooks hooks;
    hooks.beforeFrame = [&] { rovanta::BeforeFrame(world); };
    hooks.extraStats = [] { return rovanta::ExtraStats(); };
    hooks.atExit = [] { rovanta::StopServices(); };
    const int rc = rv::Run(world, cl.run, hooks);
    RV_LOG_INFO("APP", "exit");
    rv::UninstallEngineSystems(world);
    rv::AudioDevice::Close();
    return rc;
}
