// What a drawn frame of the game costs in the software renderer (a machine without a GPU), at
// 1280x720, 1920x1080 and 2560x1440, so the cost per pixel shows: the standing main menu (its two
// mode buttons rocking), a Drive run in play (the hopper shielded so it never ends) and a first
// Drive run under the tutorial's card (its dim over the whole screen, the course going on behind). Each
// iteration is one whole frame: the world step, the drawing, and the drawing landing in the target.
// "Changed" draws only what changed since the frame before (as the window does); "Full" draws every
// pixel of every frame (as after a resize), the cost the first kind saves.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/EngineSystems.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareBlend.h"
#include "engine/render/SoftwareQuad.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/Game.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "game/scenes/DriveScene.h"
#include "game/services/SocialBox.h"

namespace {
using namespace rv;

constexpr float kFrame = 1.0f / 60.0f;
const int kSizes[][2] = {{1280, 720}, {1920, 1080}, {2560, 1440}};

std::string BenchDataDir() {
    static const std::string dir = [] {
        char tmpl[] = "/tmp/rovanta-drawn-bench-XXXXXX";
        const char* p = ::mkdtemp(tmpl);
        return std::string(p ? p : "/tmp");
    }();
    return dir;
}

// A returning player's game at one screen size, on the scene asked for.
struct Game {
    World world;
    bool drive;
    Game(int width, int height, bool driveScene, bool tutorial = false) : drive(driveScene) {
        log::SetEchoToStderr(false);
        paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
        paths::SetDataDir(BenchDataDir());
        AudioDevice::SetHeadless(true);
        Screen::SetSize(width, height);
        random::Seed(1);
        rovanta::Utilities::ResetForTests();
        rovanta::MusicBox::ResetForTests();
        rovanta::SocialBox::ResetForTests();
        Physics2D::ResetSettings();
        InstallEngineSystems(world);
        rovanta::RegisterScenes(world);
        rovanta::Utilities::isSkipUseHeadphonesPanel = true;
        rovanta::Utilities::UpdateIsShowedMessage(rovanta::Constants::IsShowWelcomeMessageKey);
        Prefs::SetInt(rovanta::Constants::IsShowedDriveTutorialKey, tutorial ? 0 : 1);
        Prefs::Save();
        if (drive) rovanta::Utilities::currentGameState = rovanta::GameStateNewGame;
        world.LoadSceneNow(drive ? rovanta::DriveScene::kName : rovanta::OpeningScene());
        // Past the menu's pop-in, or a full course with coins on it.
        for (int i = 0; i < (drive ? 600 : 120); ++i) Step();
    }
    ~Game() {
        tween::KillAll();
        world.LoadSceneNow("EmptyScene");
        UninstallEngineSystems(world);
        rovanta::Utilities::ResetForTests();
    }
    void Step() {
        if (drive) {
            rovanta::Utilities::currentHopperState = rovanta::HopperStateDefence;
            rovanta::Utilities::lastPerkTimeDurationRemain = 100;
            if (rovanta::Utilities::currentGameState != rovanta::GameStateInGame)
                rovanta::Utilities::currentGameState = rovanta::GameStateNewGame;
        }
        Input::BeginFrame(kFrame);
        world.Step(kFrame);
    }
};

void DrawnFrames(benchmark::State& state, bool drive, bool full, bool tutorial = false) {
    const int w = kSizes[state.range(0)][0], h = kSizes[state.range(0)][1];
    Game game(w, h, drive, tutorial);
    auto renderer = MakeOffscreenRenderer(w, h);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    DrawFrame(*renderer, game.world);  // every label rendered and every texture uploaded once
    long pixels = 0;
    for (auto _ : state) {
        game.Step();
        if (full) renderer->RedrawAll();
        DrawFrame(*renderer, game.world);
        pixels += renderer->PixelsDrawn();
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
    state.counters["draws"] = renderer->DrawCount();
    state.counters["drawn_share"] = double(pixels) / double(state.iterations()) / (double(w) * double(h));
}

void BM_MenuDrawnChanged(benchmark::State& s) { DrawnFrames(s, false, false); }
void BM_MenuDrawnFull(benchmark::State& s) { DrawnFrames(s, false, true); }
void BM_DriveDrawnChanged(benchmark::State& s) { DrawnFrames(s, true, false); }
void BM_DriveDrawnFull(benchmark::State& s) { DrawnFrames(s, true, true); }
void BM_DriveTutorialDrawn(benchmark::State& s) { DrawnFrames(s, true, false, true); }
BENCHMARK(BM_MenuDrawnChanged)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuDrawnFull)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriveDrawnChanged)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriveDrawnFull)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriveTutorialDrawn)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// One turned drawing of the menu's mode-button size (a 400 px image shown at 267 px, turned 3
// degrees) straight into 32-bit pixels: the per-pixel cost that a rocking button pays every frame.
void BM_TurnedQuadPixels(benchmark::State& state) {
    std::vector<uint8_t> rgba(400 * 400 * 4);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            uint8_t* p = &rgba[size_t(y * 400 + x) * 4];
            const int dx = x - 200, dy = y - 200;
            const bool inside = dx * dx + dy * dy < 190 * 190;
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 90, p[3] = inside ? 255 : 0;
        }
    TexturePtr t = Texture::FromPixels(400, 400, rgba.data());
    std::vector<uint32_t> target(512 * 512, 0xFF336699u);
    const PixelTarget px{target.data(), 512, 512, 512};
    const float a = 3 * kDeg2Rad, half = 133.5f;
    Vec2 c[4];
    const Vec2 corner[4] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};  // y down
    for (int i = 0; i < 4; ++i)
        c[i] = {256 + corner[i].x * std::cos(a) - corner[i].y * std::sin(a),
                256 + corner[i].x * std::sin(a) + corner[i].y * std::cos(a)};
    for (auto _ : state) {
        BlitQuad(px, {0, 0, 512, 512}, *t, {0, 0, 400, 400}, c, Color::White(), true);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(state.iterations() * 267 * 267);
}
BENCHMARK(BM_TurnedQuadPixels)->Unit(benchmark::kMicrosecond);

// A see-through 512x512 picture laid 1:1 onto window pixels, as most of a software frame is drawn:
// clear corners, an opaque disc, a soft rim and a half-clear shadow band. Argument 0 is SDL's blitter,
// 1 our own loop (the same bytes).
void BM_BlendedCopyPixels(benchmark::State& state) {
    constexpr int kSide = 512;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    auto* px = static_cast<uint32_t*>(src->pixels);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float r = std::hypot(float(x - 256), float(y - 256));
            uint32_t a = r < 220 ? 255 : r < 236 ? uint32_t((236 - r) * 15.9f) : 0;
            if (y > 440 && y < 470 && a == 0) a = 96;
            px[y * kSide + x] = a << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 90;
        }
    SDL_FillRect(dst, nullptr, 0xFF336699u);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    const bool ours = state.range(0) == 1;
    for (auto _ : state) {
        SDL_Rect d{0, 0, kSide, kSide};
        if (ours)
            BlendBlit(src, nullptr, dst, &d);
        else
            SDL_BlitSurface(src, nullptr, dst, &d);
        benchmark::DoNotOptimize(dst->pixels);
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}
BENCHMARK(BM_BlendedCopyPixels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
