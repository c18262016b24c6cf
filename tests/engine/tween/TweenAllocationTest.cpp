// Running tweens allocate nothing per frame: the frame loop of a phone game must not churn the heap.
// Counts every operator new of this test binary while frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/tween/TweenFixture.h"

namespace {
std::atomic<long> gNews{0};
}

void* operator new(std::size_t n) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace rv {
namespace {

class TweenAllocation : public test::TweenTest {};

TEST_F(TweenAllocation, RunningTweensAllocateNothingPerFrame) {
    const long atStart = gNews.load();
    std::vector<GameObject*> objs;
    for (int i = 0; i < 40; ++i) objs.push_back(&world->CreateObject("pickup", i % 2 && !objs.empty() ? objs.back() : nullptr));
    static float alphas[40];
    int calls = 0;
    for (int i = 0; i < 40; ++i) {
        GameObject& go = *objs[size_t(i)];
        tween::MoveY(go, 1, 0.3f).SetLoops(-1, LoopType::Yoyo);
        tween::LocalRotate(go, 90, 0.2f).SetRelative().SetLoops(-1, LoopType::Incremental);
        tween::ObjectFloat(go, [i] { return alphas[i]; }, [i](float a) { alphas[i] = a; }, 0, 0.25f).SetLoops(-1);
    }
    tween::ShakePosition(*objs[3], 0.5f, {0.3f, 0.3f, 0}).SetLoops(-1);
    tween::NewSequence()
        .Append(tween::Scale(*objs[5], 1.2f, 0.1f))
        .Join(tween::MoveX(*objs[5], 2, 0.1f))
        .AppendInterval(0.1f)
        .AppendCallback([&calls] { ++calls; })
        .SetLoops(-1);
    tween::NewSequence().Append(tween::Scale(*objs[7], 2, 0.2f)).SetLoops(-1, LoopType::Yoyo).SetUnscaled();
    Run(0.25f);  // every tween has started and taken its start values

    const long before = gNews.load();
    ASSERT_GT(before, atStart);  // the count does see the objects and tweens being made
    Run(4);
    EXPECT_EQ(gNews.load() - before, 0);
    EXPECT_GT(calls, 10);
    EXPECT_EQ(tween::ActiveCount(), 123);
}

}  // namespace
}  // namespace rv
