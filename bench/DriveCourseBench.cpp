// What a frame of drive mode costs on a full course: the whole headless world step of the drive
// scene (course scroll, laying, trigger area, hopper, coins and perks, tweens, animators, physics),
// the same with the built-in player planning its presses, and the course driver's own frame step.
// The hopper is shielded so the run never ends and the course keeps being laid and removed.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/EngineSystems.h"
#include "engine/tween/Tween.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveAutopilot.h"
#include "game/drive/DriveGameController.h"
#include "game/scenes/DriveScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct DriveWorld {
    DriveWorld() {
        rv::log::SetEchoToStderr(false);
        rv::paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
        rv::paths::SetDataDir(dataDir);
        rv::AudioDevice::SetHeadless(true);
        rv::Screen::SetSize(1280, 720);
        rv::random::Seed(1);
        rovanta::Utilities::ResetForTests();
        rv::Physics2D::ResetSettings();
        world = std::make_unique<rv::World>();
        rv::InstallEngineSystems(*world);
        world->RegisterScene(rovanta::DriveScene::kName, &rovanta::DriveScene::Build);
        rovanta::Utilities::currentGameState = rovanta::GameStateNewGame;
        world->LoadSceneNow(rovanta::DriveScene::kName);
        // A full course and a few coin patterns on it before measuring.
        for (int i = 0; i < 600; ++i) Frame();
    }
    ~DriveWorld() {
        rv::tween::KillAll();
        rv::UninstallEngineSystems(*world);
        world.reset();
        rovanta::Utilities::ResetForTests();
    }
    void Frame() {
        rovanta::Utilities::currentHopperState = rovanta::HopperStateDefence;
        rovanta::Utilities::lastPerkTimeDurationRemain = 100;
        if (rovanta::Utilities::currentGameState != rovanta::GameStateInGame)
            rovanta::Utilities::currentGameState = rovanta::GameStateNewGame;
        rv::Input::BeginFrame(kFrame);
        if (pilot) pilot->BeforeFrame(*world);
        world->Step(kFrame);
    }
    std::string dataDir = "/tmp/rovanta-drive-bench";
    std::unique_ptr<rv::World> world;
    rovanta::DriveAutopilot* pilot = nullptr;
};

void BM_DriveSceneFrame(benchmark::State& state) {
    DriveWorld w;
    for (auto _ : state) w.Frame();
    state.counters["pieces"] = double(w.world->FindComponent<rovanta::DriveGameController>()->obstacles.size());
    state.counters["objects"] = double(w.world->ObjectCount());
}
BENCHMARK(BM_DriveSceneFrame);

void BM_DriveSceneFrameWithAutopilot(benchmark::State& state) {
    DriveWorld w;
    rovanta::DriveAutopilot pilot;
    w.pilot = &pilot;
    for (auto _ : state) w.Frame();
}
BENCHMARK(BM_DriveSceneFrameWithAutopilot);

// The driver's frame step alone on a full course with the coins and perks of the last seconds:
// every piece, coin and perk moved, the label, the speed-up check and the drop timers. Without the
// physics nothing leaves the course here, so the drop timers are held off to keep the lists as long
// as in play.
void BM_CourseStep(benchmark::State& state) {
    DriveWorld w;
    auto& driver = *w.world->FindComponent<rovanta::DriveGameController>();
    rv::Time::SetTimeScale(1);
    for (auto _ : state) {
        driver.generateCoinsTimeLeft = 100;
        driver.generatePerkTimeLeft = 100;
        driver.Update();
        benchmark::DoNotOptimize(driver.obstacles.data());
    }
    state.counters["pieces"] = double(driver.obstacles.size());
    state.counters["coins"] = double(rovanta::Utilities::coins.Count());
}
BENCHMARK(BM_CourseStep);

}  // namespace

BENCHMARK_MAIN();
