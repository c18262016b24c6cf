// What one physics step costs in a scrolling course: the road's obstacles and coins are colliders
// without rigidbodies moved by code every step (each one is teleported and its coins are tested
// for overlaps by the world itself), a dynamic hopper bounces on the ground. A step runs 50 times a
// second, so this is paid in play.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr float kStep = 1.0f / 50.0f;
constexpr float kScrollSpeed = 6;  // world units per second

// A course of `pieces` obstacles, each with a coin above it, under one scrolled root.
rv::GameObject& BuildCourse(rv::World& world, int pieces) {
    rv::GameObject& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<rv::BoxCollider2D>(rv::Vec2{400, 1});
    rv::GameObject& hopper = world.CreateObject("Hopper");
    hopper.transform().SetPosition({0, 2, 0});
    hopper.AddComponent<rv::Rigidbody2D>();
    hopper.AddComponent<rv::BoxCollider2D>(rv::Vec2{1, 0.6f}).SetBounciness(0.8f);
    rv::GameObject& road = world.CreateObject("Road");
    for (int i = 0; i < pieces; ++i) {
        rv::GameObject& obstacle = world.CreateObject("Obstacle", &road);
        obstacle.transform().SetLocalPosition({3.0f + i * 2.5f, 0.4f, 0});
        obstacle.AddComponent<rv::BoxCollider2D>(rv::Vec2{0.8f, 0.8f});
        rv::GameObject& coin = world.CreateObject("Coin", &road);
        coin.transform().SetLocalPosition({3.0f + i * 2.5f, 2.0f, 0});
        coin.AddComponent<rv::CircleCollider2D>(0.3f).SetIsTrigger(true);
    }
    return road;
}

void BM_ScrollingCourseStep(benchmark::State& state) {
    rv::log::SetEchoToStderr(false);
    rv::Physics2D::ResetSettings();
    auto world = std::make_unique<rv::World>();
    rv::GameObject& road = BuildCourse(*world, int(state.range(0)));
    rv::PhysicsWorld& physics = rv::PhysicsWorld::Get();
    float x = 0;
    for (auto _ : state) {
        x -= kScrollSpeed * kStep;
        if (x < -40) x = 0;
        road.transform().SetPosition({x, 0, 0});
        physics.Step(kStep);
        physics.DispatchEvents();
    }
    state.counters["colliders"] = double(physics.colliders().size());
    world.reset();
}
BENCHMARK(BM_ScrollingCourseStep)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_RaycastAcrossCourse(benchmark::State& state) {
    rv::log::SetEchoToStderr(false);
    rv::Physics2D::ResetSettings();
    auto world = std::make_unique<rv::World>();
    BuildCourse(*world, int(state.range(0)));
    rv::PhysicsWorld::Get().Step(kStep);
    std::vector<rv::RaycastHit2D> hits;
    for (auto _ : state) {
        rv::Physics2D::RaycastAll({0, 0.4f}, {1, 0}, 30, rv::Physics2D::kAllLayers, 8, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    world.reset();
}
BENCHMARK(BM_RaycastAcrossCourse)->Arg(20)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
