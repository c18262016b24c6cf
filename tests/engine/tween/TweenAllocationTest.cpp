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

// The whole plain family is replaced, so that every form allocates and frees the same way. Not in
// the address-sanitizer build, whose own allocator must stay in charge.
#if defined(__SANITIZE_ADDRESS__)
#define ROVANTA_COUNTS_ALLOCATIONS 0
#else
#define ROVANTA_COUNTS_ALLOCATIONS 1
namespace {
void* Counted(std::size_t n) noexcept {
    gNews.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace rv {
namespace {

class TweenAllocation : public test::TweenTest {};

TEST_F(TweenAllocation, RunningTweensAllocateNothingPerFrame) {
    if (!ROVANTA_COUNTS_ALLOCATIONS) GTEST_SKIP() << "the sanitizer's allocator is not counted";
    const long atStart = gNews.load();
    std::vector<GameObject*> objs;
    for (int i = 0; i < 40; ++i)
        objs.push_back(&world->CreateObject("pickup", i % 2 && !objs.empty() ? objs.back() : nullptr));
    static float alphas[40];
    int calls = 0;
    for (int i = 0; i < 40; ++i) {
        GameObject& go = *objs[size_t(i)];
        tween::MoveY(go, 1, 0.3f).SetLoops(-1, LoopType::Yoyo);
        tween::LocalRotate(go, 90, 0.2f).SetRelative().SetLoops(-1, LoopType::Incremental);
        tween::ObjectFloat(
            go, [i] { return alphas[i]; }, [i](float a) { alphas[i] = a; }, 0, 0.25f)
            .SetLoops(-1);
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
