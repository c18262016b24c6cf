// What one headless frame of the engine costs: a scene of 200 objects, half of them with a small
// per-frame behaviour, and 50 endless tweens (bobbing pickups, pulsing buttons, spinning wheels,
// fading glows). The frame budget at 60 fps is 16.7 ms; the engine's own share should stay tiny.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {

using namespace rv;

// Scenery that drifts left and wraps around, like the road's decorations.
class Drifter : public ComponentT<Drifter> {
public:
    float speed = 2;
    void Update() override {
        Vec3 p = transform().localPosition();
        p.x -= speed * Time::DeltaTime();
        if (p.x < -10) p.x += 20;
        transform().SetLocalPosition(p);
    }
};

constexpr int kGroups = 20;       // root objects
constexpr int kChildrenEach = 9;  // 20 * (1 + 9) = 200 objects
constexpr float kFrame = 1.0f / 60;

// Builds the scene and returns the objects in creation order.
std::vector<GameObject*> BuildScene(World& world) {
    std::vector<GameObject*> all;
    for (int g = 0; g < kGroups; ++g) {
        GameObject& root = world.CreateObject("Group");
        root.transform().SetLocalPosition({float(g) - 10, 2, 0});
        all.push_back(&root);
        for (int c = 0; c < kChildrenEach; ++c) {
            GameObject& ch = world.CreateObject("Item", &root);
            ch.transform().SetLocalPosition({0.2f * float(c), 0.1f * float(c), 0});
            all.push_back(&ch);
        }
    }
    for (size_t i = 0; i < all.size(); i += 2) all[i]->AddComponent<Drifter>().speed = 1 + float(i % 7);
    return all;
}

// 50 endless tweens of the kinds the game runs all the time.
void StartTweens(std::vector<GameObject*>& objs, int count, float* alphas) {
    for (int i = 0; i < count; ++i) {
        GameObject& go = *objs[size_t(i * 3 + 1) % objs.size()];
        switch (i % 5) {
            case 0: tween::LocalMoveY(go, 0.5f, 0.6f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
            case 1: tween::Scale(go, 1.2f, 0.4f).SetLoops(-1, LoopType::Yoyo); break;
            case 2: tween::LocalRotate(go, 360, 2).SetRelative().SetLoops(-1).SetEase(Ease::Linear); break;
            case 3: {
                float* a = &alphas[i];
                tween::ObjectFloat(
                    go, [a] { return *a; }, [a](float v) { *a = v; }, 0.2f, 0.8f)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            }
            case 4:
                tween::Move(go, go.transform().position() + Vec3(0, 1, 0), 1.0f).SetLoops(-1, LoopType::Yoyo);
                break;
        }
    }
}

void BM_WorldStep200Objects50Tweens(benchmark::State& state) {
    log::SetEchoToStderr(false);
    Time::Reset();
    random::Seed(1);
    tween::KillAll();
    TweenSystem tweens;
    float alphas[64] = {};
    {
        World world;
        world.AddSystem(&tweens);
        std::vector<GameObject*> objs = BuildScene(world);
        StartTweens(objs, 50, alphas);
        world.Step(kFrame);  // first frame: starts and start values
        for (auto _ : state) world.Step(kFrame);
        state.counters["objects"] = double(world.ObjectCount());
        state.counters["tweens"] = tween::ActiveCount();
        tween::KillAll();
    }
}
BENCHMARK(BM_WorldStep200Objects50Tweens)->Unit(benchmark::kMicrosecond);

// The tween update alone, as the number of running tweens grows.
void BM_TweenUpdate(benchmark::State& state) {
    log::SetEchoToStderr(false);
    Time::Reset();
    random::Seed(1);
    tween::KillAll();
    TweenSystem tweens;
    std::vector<float> alphas(size_t(state.range(0)) + 64);
    {
        World world;
        std::vector<GameObject*> objs = BuildScene(world);
        StartTweens(objs, int(state.range(0)), alphas.data());
        // A few looping sequences too (a blinking hint, a pulsing start button).
        for (int i = 0; i < int(state.range(0)) / 10; ++i) {
            GameObject& go = *objs[size_t(i * 7) % objs.size()];
            tween::NewSequence()
                .Append(tween::Scale(go, 1.1f, 0.2f))
                .Append(tween::Scale(go, 1.0f, 0.2f))
                .AppendInterval(0.5f)
                .AppendCallback([] {})
                .SetLoops(-1);
        }
        tweens.AfterUpdate(kFrame, kFrame);
        for (auto _ : state) tweens.AfterUpdate(kFrame, kFrame);
        state.counters["tweens"] = tween::ActiveCount();
        tween::KillAll();
    }
}
BENCHMARK(BM_TweenUpdate)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// A part of a template that only reacts to being copied and removed (a collider, a sprite).
class Marker : public ComponentT<Marker> {};

// Copies made and removed while a scene runs, as the modes do with their pickups and bubbles: each
// frame 10 copies of a bubble-like template (a root and 12 points, two components each) are made,
// and the next frame they are removed. The argument is how many 200-object groups stand in the
// scene, so the cost of a removal can be read against the number of live components.
void BM_CopyAndRemove(benchmark::State& state) {
    log::SetEchoToStderr(false);
    Time::Reset();
    random::Seed(1);
    constexpr int kCopiesPerFrame = 10;
    constexpr int kPoints = 12;
    {
        World world;
        for (int64_t i = 0; i < state.range(0); ++i) BuildScene(world);
        GameObject& templ = world.CreateObject("Bubble");
        templ.AddComponent<Drifter>();
        templ.AddComponent<Marker>();
        for (int p = 0; p < kPoints; ++p) {
            GameObject& point = world.CreateObject("Point", &templ);
            point.AddComponent<Drifter>();
            point.AddComponent<Marker>();
        }
        templ.SetActive(false);
        world.Step(kFrame);
        std::vector<GameObject*> copies;
        for (auto _ : state) {
            for (int c = 0; c < kCopiesPerFrame; ++c) {
                GameObject& copy = world.Instantiate(templ);
                copy.SetActive(true);
                copies.push_back(&copy);
            }
            world.Step(kFrame);
            for (GameObject* copy : copies) world.Destroy(*copy);
            copies.clear();
            world.Step(kFrame);
        }
        state.SetItemsProcessed(state.iterations() * kCopiesPerFrame);
        state.counters["objects"] = double(world.ObjectCount());
    }
}
BENCHMARK(BM_CopyAndRemove)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
