// What drawing one 1280x720 frame costs in the software renderer (the headless screenshot path and the
// window under a display without a GPU): a full-screen backdrop, 60 sprites (a sixth of them turned),
// 10 text labels and one soft-body mesh.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextRenderer.h"

namespace {
using namespace rv;

constexpr int kWidth = 1280, kHeight = 720;

struct Scene {
    World world;
    std::vector<TexturePtr> labels;
    int passId = 0;

    explicit Scene(bool smooth) {
        paths::SetAssetRoot(ROVANTA_BENCH_ASSET_DIR);
        Screen::SetSize(kWidth, kHeight);
        GameObject& camGO = world.CreateObject("Main Camera");
        camGO.SetTag("MainCamera");
        camGO.transform().SetPosition({0, 5.4f, -10});
        Camera& cam = camGO.AddComponent<Camera>();
        cam.orthographicSize = 5.4f;

        SpritePtr backdrop = Sprites::Load("Demo/backdrop");
        GameObject& back = world.CreateObject("Backdrop");
        back.transform().SetPosition({0, 5.4f, 0});
        auto& bsr = back.AddComponent<SpriteRenderer>(backdrop);
        bsr.sortingLayer = SortingLayer::Background;

        const char* names[] = {"Demo/coin", "Demo/crate", "Demo/flag", "Demo/bubble"};
        for (int i = 0; i < 60; ++i) {
            GameObject& go = world.CreateObject("Sprite");
            go.transform().SetPosition({-8.5f + float(i % 12) * 1.5f, 1.0f + float(i / 12) * 1.9f, 0});
            if (i % 6 == 0) go.transform().SetRotation(float(i) * 7.0f + 15.0f);
            auto& sr = go.AddComponent<SpriteRenderer>(Sprites::Load(names[i % 4]));
            sr.sortingOrder = i % 3;
            if (i % 5 == 0) sr.flipX = true;
        }

        // A soft body: a ring of 16 points around a centre, drawn as the bubble deformed over them.
        GameObject& blob = world.CreateObject("SoftBody");
        blob.transform().SetPosition({0, 6, 0});
        auto& mesh = blob.AddComponent<MeshRenderer>();
        mesh.sprite = Sprites::Load("Demo/bubble");
        mesh.vertices.push_back({0, 0});
        mesh.uvs.push_back({0.5f, 0.5f});
        constexpr int kRim = 16;
        for (int k = 0; k < kRim; ++k) {
            const float a = float(k) / kRim * 2 * kPi, r = 1.2f + 0.1f * std::sin(3.0f * a);
            mesh.vertices.push_back({r * std::cos(a), r * std::sin(a) * 0.9f});
            mesh.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
            mesh.indices.insert(mesh.indices.end(), {0, 1 + k, 1 + (k + 1) % kRim});
        }
        mesh.sortingLayer = SortingLayer::Foreground;

        TextRenderer text;
        TextStyle style;
        style.size = 40;
        style.color = Color::White();
        const char* words[] = {"Score 1234", "Best 98765", "Coins 42", "Drive",    "Ferry",
                               "Shop",       "Gift",       "Play",     "Settings", "Leaderboard"};
        for (const char* w : words) {
            TextImage img;
            text.Draw(w, style, 0, 0, img);
            if (!img.Empty()) labels.push_back(Texture::FromPixels(img.width, img.height, img.rgba.data()));
        }
        for (auto& t : labels) t->smooth = smooth;
        passId = AddDrawPass(kCanvasDrawOrder, "labels", [this](Renderer& r, World&) {
            for (size_t i = 0; i < labels.size(); ++i) {
                const Texture* t = labels[i].get();
                r.DrawTexture(t, {}, {40.0f + float(i % 5) * 240.0f, 680.0f - float(i / 5) * 60.0f},
                              {float(t->width()), float(t->height())}, {0, 1});
            }
        });
    }
    ~Scene() { RemoveDrawPass(passId); }
};

void RunFrames(benchmark::State& state, Renderer& renderer, Scene& scene, bool present) {
    DrawFrame(renderer, scene.world);  // uploads every texture once
    if (const char* shot = std::getenv("ROVANTA_BENCH_SCREENSHOT")) renderer.SavePng(shot);
    for (auto _ : state) {
        DrawFrame(renderer, scene.world);
        if (present) SDL_RenderPresent(SdlHandleOf(renderer));
    }
    state.counters["draws"] = renderer.DrawCount();
}

void BM_RenderFrameOffscreen(benchmark::State& state) {
    log::SetEchoToStderr(false);
    Scene scene(true);
    auto renderer = MakeOffscreenRenderer(kWidth, kHeight);
    RunFrames(state, *renderer, scene, false);
}
BENCHMARK(BM_RenderFrameOffscreen)->Unit(benchmark::kMillisecond);

// In a real window, when a display exists: SDL's choice of renderer (OpenGL where there is one) and
// its software renderer, presented each frame.
void WindowFrames(benchmark::State& state, const char* driver) {
    log::SetEchoToStderr(false);
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    {
        Scene scene(true);
        SDL_Window* win = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_ALLOW_HIGHDPI);
        if (driver) SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        SDL_Renderer* sr = SDL_CreateRenderer(win, -1, 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        auto renderer = MakeSdlRenderer(sr, true);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sr, &info);
        state.SetLabel(info.name);
        RunFrames(state, *renderer, scene, true);
        renderer.reset();
        SDL_DestroyWindow(win);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
void BM_RenderFrameWindowDefault(benchmark::State& state) { WindowFrames(state, nullptr); }
void BM_RenderFrameWindowSoftware(benchmark::State& state) { WindowFrames(state, "software"); }
BENCHMARK(BM_RenderFrameWindowDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameWindowSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
