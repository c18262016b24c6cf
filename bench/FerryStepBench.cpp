// What ferry mode costs: one physics step with three soft bubbles resting on the scrolling waves
// (their rings of sprung points, the wave stretches, the ferry's trigger and the boundary), and a
// whole headless frame of the scene with the built-in player dragging the ferry.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SoftBody2D.h"
#include "engine/platform/EngineSystems.h"
#include "engine/tween/Tween.h"
#include "game/Game.h"
#include "game/core/Utilities.h"
#include "game/ferry/BubbleScript.h"
#include "game/ferry/FerryAutopilot.h"
#include "game/ferry/FerryGameScript.h"
#include "game/scenes/FerryScene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 1.0f / 50.0f;
using rovanta::Utilities;

struct FerryWorld {
    FerryWorld() {
        rv::log::SetEchoToStderr(false);
        rv::paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
        rv::paths::SetDataDir(dataDir);
        rv::AudioDevice::SetHeadless(true);
        rv::Screen::SetSize(1280, 720);
        rv::random::Seed(1);
        rovanta::ResetProcessStateForTests();
        world = std::make_unique<rv::World>();
        rv::InstallEngineSystems(*world);
        world->RegisterScene(rovanta::FerryScene::kName, &rovanta::FerryScene::Build);
        Utilities::currentGameState = rovanta::GameStateNewGame;
        world->LoadSceneNow(rovanta::FerryScene::kName);
        for (int i = 0; i < 120; ++i) Frame();
    }
    ~FerryWorld() {
        rv::tween::KillAll();
        rv::UninstallEngineSystems(*world);
        world.reset();
        rovanta::ResetProcessStateForTests();
    }
    rovanta::FerryGameScript& driver() { return *world->FindComponent<rovanta::FerryGameScript>(); }
    void Frame() {
        // Shielded, so the run never ends.
        Utilities::currentHopperState = rovanta::HopperStateDefence;
        Utilities::lastPerkTimeDurationRemain = 100;
        if (Utilities::currentGameState != rovanta::GameStateInGame)
            Utilities::currentGameState = rovanta::GameStateNewGame;
        rv::Input::BeginFrame(kFrame);
        if (pilot) pilot->BeforeFrame(*world);
        world->Step(kFrame);
    }
    // Three Small bubbles, already scored so they rest without bursting, settled on the waves.
    void SettleThreeBubbles() {
        driver().bubbleGenerator.reset();
        Utilities::bubbles.DestroyAllAndClear();
        rovanta::BubbleGenerator gen(*driver().obstacleGameObject);
        const float w = Utilities::GetScreenSize().x;
        for (int i = 0; i < 3; ++i) {
            rv::GameObject& b = *gen.GenerateBubble(rovanta::SmallBubbleSize, 0);
            b.transform().SetPosition({w * (0.2f + 0.3f * float(i)), 8.5f, 0});
        }
        // Once they have started (which clears the flag), before they reach the water.
        for (int i = 0; i < 3; ++i) Frame();
        Utilities::bubbles.ForEach([](rv::GameObject& b) { b.GetComponent<rovanta::BubbleScript>()->isScored = true; });
        for (int i = 0; i < 90; ++i) Frame();
    }
    std::string dataDir = "/tmp/rovanta-ferry-bench";
    std::unique_ptr<rv::World> world;
    rovanta::FerryAutopilot* pilot = nullptr;
};

void BM_FerryPhysicsStepThreeBubbles(benchmark::State& state) {
    FerryWorld w;
    w.SettleThreeBubbles();
    rv::PhysicsWorld& physics = rv::PhysicsWorld::Get();
    state.counters["bodies"] = double(physics.BodyCount());
    int steps = 0;
    for (auto _ : state) {
        physics.Step(kStep);
        physics.DispatchEvents();
        // The waves carry the bubbles off to the left in time: lay them out afresh now and then.
        if (++steps == 300) {
            state.PauseTiming();
            for (int i = 0; i < 30; ++i) w.Frame();
            w.SettleThreeBubbles();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FerryPhysicsStepThreeBubbles)->Unit(benchmark::kMicrosecond);

void BM_FerrySceneFrameWithAutopilot(benchmark::State& state) {
    FerryWorld w;
    rovanta::FerryAutopilot pilot;
    w.pilot = &pilot;
    for (auto _ : state) w.Frame();
    state.counters["objects"] = double(w.world->ObjectCount());
}
BENCHMARK(BM_FerrySceneFrameWithAutopilot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
