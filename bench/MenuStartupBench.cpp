// What the main menu costs at start-up and while it stands: building the scene with its drawings
// read from the build's PNGs (the cold start a player waits through) or from the sprite cache (a
// return from a game), the first frame drawn offscreen with every label rendered, and a steady
// frame of the menu (countdown, captions, layout, drifting buttons) with and without drawing.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSystems.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/Game.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"

namespace {
using namespace rv;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

struct Menu {
    World world;
    explicit Menu(const std::string& dataDir) {
        log::SetEchoToStderr(false);
        paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
        paths::SetDataDir(dataDir);
        Screen::SetSize(kWidth, kHeight);
        rovanta::ResetProcessStateForTests();
        InstallEngineSystems(world);
        rovanta::RegisterScenes(world);
    }
    ~Menu() {
        tween::KillAll();
        world.LoadSceneNow("EmptyScene");
        UninstallEngineSystems(world);
    }
    void Open() {
        world.LoadSceneNow(rovanta::OpeningScene());
        Step();
    }
    void Step() {
        Input::BeginFrame(kFrame);
        world.Step(kFrame);
    }
};

std::string BenchDataDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/rovanta-menu-bench-XXXXXX";
        const char* p = ::mkdtemp(tmpl);
        return std::string(p ? p : "/tmp");
    }();
    return dir;
}

// A launch: the scene built with every drawing decoded from its PNG, and its first update.
void BM_MenuBuildCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Sprites::Clear();
        auto menu = std::make_unique<Menu>(BenchDataDir());
        state.ResumeTiming();
        menu->Open();
        state.PauseTiming();
        menu.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuBuildCold)->Unit(benchmark::kMillisecond);

// A return from a game: the drawings are in the sprite cache already.
void BM_MenuBuildWarm(benchmark::State& state) {
    auto menu = std::make_unique<Menu>(BenchDataDir());
    menu->Open();
    for (auto _ : state) {
        menu->Open();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MenuBuildWarm)->Unit(benchmark::kMillisecond);

// The first frame drawn: every label rendered into its image and every texture uploaded.
void BM_MenuFirstDraw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto menu = std::make_unique<Menu>(BenchDataDir());
        menu->Open();
        auto renderer = MakeOffscreenRenderer(kWidth, kHeight);
        state.ResumeTiming();
        DrawFrame(*renderer, menu->world);
        state.PauseTiming();
        renderer.reset();
        menu.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MenuFirstDraw)->Unit(benchmark::kMillisecond);

// A frame of the standing menu (the hint gone, the welcome confirmed), its work only and drawn
// offscreen; and drawn with the welcome panel up over the dimmed menu.
void BM_MenuFrame(benchmark::State& state) {
    Menu menu(BenchDataDir());
    rovanta::Utilities::isSkipUseHeadphonesPanel = true;
    if (state.range(0) == 2)
        Prefs::DeleteKey(rovanta::Constants::IsShowWelcomeMessageKey);
    else
        rovanta::Utilities::UpdateIsShowedMessage(rovanta::Constants::IsShowWelcomeMessageKey);
    menu.Open();
    auto renderer = MakeOffscreenRenderer(kWidth, kHeight);
    const bool draw = state.range(0) != 0;
    for (int i = 0; i < 120; ++i) menu.Step();  // past the rise of the bottom row and the pop-in
    DrawFrame(*renderer, menu.world);
    for (auto _ : state) {
        menu.Step();
        if (draw) DrawFrame(*renderer, menu.world);
    }
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
