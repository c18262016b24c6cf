// What the UI costs a frame: a shop-like canvas (a scroll view of 40 tiles with a picture, a caption
// and a button each, under a HUD of ten labels). Laying it out and routing a dragging finger runs
// every frame of play; a touch's hit test runs on each press and lift; drawing runs when a frame is
// shown (labels already drawn into their images, as after the first frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/UiDrawPass.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"

namespace {
using namespace rv;

constexpr int kWidth = 1280, kHeight = 720;

struct Shop {
    World world;
    UiEventSystem events;

    Shop() {
        log::SetEchoToStderr(false);
        paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
        Screen::SetSize(kWidth, kHeight);
        world.AddSystem(&events);
        GameObject& canvas = UiFactory::Canvas(world, "ShopCanvas");
        SpritePtr tile = Sprites::Load("UiDemo/tile");
        SpritePtr coin = Sprites::Load("Demo/coin");
        ScrollRect& scroll = UiFactory::ScrollView(canvas, "Skins", {0.5f, 0.5f}, {0, -100}, {1600, 300}, true);
        GameObject& content = scroll.content->gameObject();
        content.GetComponent<LayoutGroup>()->spacing = {20, 0};
        for (int i = 0; i < 40; ++i) {
            Button& b = UiFactory::ButtonWithImage(content, "Tile", tile, {0.5f, 0.5f}, {0, 0}, {200, 220});
            UiFactory::Picture(b.gameObject(), "Preview", coin, {0.5f, 0.5f}, {0, 20}, {120, 120})
                .raycastTarget = false;
            UiFactory::Text(b.gameObject(), "Name", "Skin " + std::to_string(i), 34, {0.5f, 0}, {0, 38}, {180, 50});
        }
        for (int i = 0; i < 10; ++i)
            UiFactory::Text(canvas, "Hud", "Score " + std::to_string(i * 17), 48, {0, 1}, {200, -60.0f - 70 * float(i)},
                            {360, 70});
    }
    ~Shop() { world.RemoveSystem(&events); }
};

void BM_UiFrameWhileDragging(benchmark::State& state) {
    Shop shop;
    Input::Reset();
    Input::BeginFrame(1.0f / 60);
    Input::FingerDown(0, {640, 250});
    shop.world.Step(1.0f / 60);
    float x = 640;
    float dir = -8;
    for (auto _ : state) {
        Input::BeginFrame(1.0f / 60);
        x += dir;
        if (x < 200 || x > 1100) dir = -dir;
        Input::FingerMove(0, {x, 250});
        shop.world.Step(1.0f / 60);
    }
    Input::Reset();
}
BENCHMARK(BM_UiFrameWhileDragging);

void BM_UiHitTest(benchmark::State& state) {
    Shop shop;
    UiEventSystem::RefreshLayout();
    int i = 0;
    for (auto _ : state) {
        const Vec2 p{float((i * 97) % kWidth), float((i * 61) % kHeight)};
        benchmark::DoNotOptimize(UiEventSystem::RaycastAt(p));
        ++i;
    }
}
BENCHMARK(BM_UiHitTest);

void BM_UiDrawCanvas(benchmark::State& state) {
    Shop shop;
    std::unique_ptr<Renderer> r = MakeOffscreenRenderer(kWidth, kHeight);
    if (!r) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    UiDrawPass::Draw(*r, shop.world);  // the labels' first drawing
    for (auto _ : state) UiDrawPass::Draw(*r, shop.world);
}
BENCHMARK(BM_UiDrawCanvas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
