// What a frame of drive mode costs on a full course: the whole headless world step of the drive
// scene (course scroll, laying, trigger area, hopper, coins and perks, tweens, animators, physics),
// the same with the built-in player planning its presses, and the course driver's own frame step.
// The hopper is shielded so the run never ends and the course keeps being laid and removed. A long
// seeded run without the shield gives what the built-in player's thinking costs frame by frame,
// timed apart from the world's step.
#include <benchmark/benchmark.h>

#include <chrono>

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
#include "engine/platform/FrameTimeRecord.h"
#include "engine/tween/Tween.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveAutopilot.h"
#include "game/drive/DriveGameController.h"
#include "game/scenes/DriveScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct DriveWorld {
    // `warmup`: shielded frames played first.
    explicit DriveWorld(uint64_t seed = 1, int warmup = 600) {
        rv::log::SetEchoToStderr(false);
        rv::paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
        rv::paths::SetDataDir(dataDir);
        rv::AudioDevice::SetHeadless(true);
        rv::Screen::SetSize(1280, 720);
        rv::random::Seed(seed);
        rovanta::Utilities::ResetForTests();
        rv::Physics2D::ResetSettings();
        world = std::make_unique<rv::World>();
        rv::InstallEngineSystems(*world);
        world->RegisterScene(rovanta::DriveScene::kName, &rovanta::DriveScene::Build);
        rovanta::Utilities::currentGameState = rovanta::GameStateNewGame;
        world->LoadSceneNow(rovanta::DriveScene::kName);
        // A full course and a few coin patterns on it before measuring.
        for (int i = 0; i < warmup; ++i) Frame();
    }
    ~DriveWorld() {
        rv::tween::KillAll();
        rv::UninstallEngineSystems(*world);
        world.reset();
        rovanta::Utilities::ResetForTests();
    }
    void Frame() {
        if (shielded) {
            rovanta::Utilities::currentHopperState = rovanta::HopperStateDefence;
            rovanta::Utilities::lastPerkTimeDurationRemain = 100;
            if (rovanta::Utilities::currentGameState != rovanta::GameStateInGame)
                rovanta::Utilities::currentGameState = rovanta::GameStateNewGame;
        }
        rv::Input::BeginFrame(kFrame);
        const auto start = std::chrono::steady_clock::now();
        if (pilot) pilot->BeforeFrame(*world);
        const auto planned = std::chrono::steady_clock::now();
        world->Step(kFrame);
        const auto stepped = std::chrono::steady_clock::now();
        pilotUs.Add(std::chrono::duration<float, std::micro>(planned - start).count());
        stepUs.Add(std::chrono::duration<float, std::micro>(stepped - planned).count());
    }
    std::string dataDir = "/tmp/rovanta-drive-bench";
    std::unique_ptr<rv::World> world;
    rovanta::DriveAutopilot* pilot = nullptr;
    bool shielded = true;
    rv::FrameTimeRecord pilotUs, stepUs;
};

// Figures of a record as counters: the median, the 99th percentile, the longest, and how many
// frames took longer than 1, 4 and 16 ms.
void ReportFrameTimes(benchmark::State& state, const char* name, const rv::FrameTimeRecord& r) {
    const std::string n = name;
    state.counters[n + "_us_p50"] = r.Percentile(0.5);
    state.counters[n + "_us_p99"] = r.Percentile(0.99);
    state.counters[n + "_us_max"] = r.Max();
    for (double ms : {1.0, 4.0, 16.0}) {
        // The share of frames at or below `ms`, found by halving between the percentiles.
        double lo = 0, hi = 1;
        for (int i = 0; i < 40; ++i) {
            const double mid = (lo + hi) / 2;
            (r.Percentile(mid) <= ms * 1000 ? lo : hi) = mid;
        }
        state.counters[n + "_over_" + std::to_string(int(ms)) + "ms"] = std::round((1 - lo) * double(r.Count()));
    }
}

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

// Ten minutes of play with the built-in player from a seed, runs ending and replayed as in the game:
// what its thinking costs in each frame against the world's own step.
void BM_DriveAutopilotSeededRun(benchmark::State& state) {
    for (auto _ : state) {
        DriveWorld w(uint64_t(state.range(0)), 0);
        w.shielded = false;
        rovanta::DriveAutopilot pilot;
        w.pilot = &pilot;
        for (int i = 0; i < 36000; ++i) w.Frame();
        ReportFrameTimes(state, "plan", w.pilotUs);
        ReportFrameTimes(state, "step", w.stepUs);
        state.counters["runs"] = rovanta::DriveGameController::runsEnded;
        state.counters["best"] = rovanta::DriveGameController::bestScoreOfProcess;
    }
}
BENCHMARK(BM_DriveAutopilotSeededRun)->Arg(1)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);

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
