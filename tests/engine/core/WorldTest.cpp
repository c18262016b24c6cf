#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

std::vector<std::string>* gCalls = nullptr;

// Records every lifecycle call it receives, prefixed by its label.
class Probe : public ComponentT<Probe> {
public:
    explicit Probe(std::string label = "p", int order = 0) : label(std::move(label)), order(order) {}
    std::string label;
    int order;
    int updates = 0;
    void Rec(const char* what) {
        if (gCalls) gCalls->push_back(label + ":" + what);
    }
    void Awake() override { Rec("awake"); }
    void OnEnable() override { Rec("enable"); }
    void Start() override { Rec("start"); }
    void FixedUpdate() override { Rec("fixed"); }
    void Update() override {
        ++updates;
        Rec("update");
    }
    void LateUpdate() override { Rec("late"); }
    void OnDisable() override { Rec("disable"); }
    void OnDestroy() override { Rec("destroy"); }
    int ExecutionOrder() const override { return order; }
};

class CoreWorld : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        gCalls = &calls;
    }
    void TearDown() override {
        WorldTest::TearDown();
        gCalls = nullptr;
    }
    std::vector<std::string> calls;
};

TEST_F(CoreWorld, LifecycleOrderWithinOneFrame) {
    GameObject& go = world->CreateObject("probe");
    go.AddComponent<Probe>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:awake", "a:enable"}));
    calls.clear();
    // A frame of 1/50 s owes exactly one physics step.
    world->Step(1.0f / 50.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
    calls.clear();
    go.SetActive(false);
    world->Step(1.0f / 60.0f);
    go.SetActive(true);
    world->Destroy(go);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:disable", "a:enable"}));
    calls.clear();
    world->Step(1.0f / 60.0f);
    // Marked objects get no more frame calls, only their removal.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:disable", "a:destroy"}));
}

TEST_F(CoreWorld, InactiveObjectsWakeWhenFirstActive) {
    GameObject& parent = world->CreateObject("parent");
    parent.SetActive(false);
    GameObject& child = world->CreateObject("child", &parent);
    auto& p = child.AddComponent<Probe>("c");
    Frames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:awake", "c:enable"}));
    Frames(1);
    EXPECT_EQ(p.updates, 1);
}

// Records, as it is switched on or off, whether its object's child is already switched too.
class ChecksChild : public ComponentT<ChecksChild> {
public:
    void Rec(const char* what) {
        const GameObject* child = gameObject().children().empty() ? nullptr : gameObject().children()[0];
        if (gCalls) gCalls->push_back(std::string("p:") + what + (child && child->activeInHierarchy() ? " +" : " -"));
    }
    void Awake() override { Rec("awake"); }
    void OnEnable() override { Rec("enable"); }
    void OnDisable() override { Rec("disable"); }
};

TEST_F(CoreWorld, SwitchingAPanelCallsItBeforeItsChildrenWithTheWholeTreeSwitched) {
    GameObject& panel = world->CreateObject("Panel");
    panel.SetActive(false);
    panel.AddComponent<ChecksChild>();
    GameObject& row = world->CreateObject("Row", &panel);
    row.AddComponent<Probe>("c");
    world->CreateObject("Text", &row).AddComponent<Probe>("g");
    panel.SetActive(true);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"p:awake +", "p:enable +", "c:awake", "c:enable", "g:awake", "g:enable"}));
    calls.clear();
    panel.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:disable -", "c:disable", "g:disable"}));
}

// Leaves its parent as it wakes (a badge that puts itself on top of the whole screen).
class MovesToRootOnAwake : public ComponentT<MovesToRootOnAwake> {
public:
    void Awake() override { gameObject().SetParent(nullptr); }
};

TEST_F(CoreWorld, AChildThatMovesAwayAsItWakesLetsItsSiblingsWake) {
    auto build = [](World& w, bool active) {
        GameObject& panel = w.CreateObject("Panel");
        panel.SetActive(active);
        w.CreateObject("Badge", &panel).AddComponent<MovesToRootOnAwake>();
        w.CreateObject("Label", &panel).AddComponent<Probe>("label");
        return &panel;
    };
    for (const char* way : {"switched on", "scene load", "copy"}) {
        SCOPED_TRACE(way);
        world->RegisterScene("Empty", [](World&) {});
        world->LoadSceneNow("Empty");
        const std::string w = way;
        GameObject* original = nullptr;
        if (w == "copy") {
            // A live panel, copied with its badge back in the first place.
            world->RegisterScene("Menu", [&](World& sw) { original = build(sw, true); });
            world->LoadSceneNow("Menu");
            GameObject* badge = world->Find("Badge");
            ASSERT_TRUE(badge);
            badge->SetParent(original);  // back in its first place
            badge->SetSiblingIndex(0);
            Frames(1);  // the original has started
        }
        calls.clear();
        if (w == "switched on") build(*world, false)->SetActive(true);
        if (w == "scene load") {
            world->RegisterScene("Menu", [&](World& sw) { build(sw, true); });
            world->LoadSceneNow("Menu");
        }
        if (w == "copy") world->Instantiate(*original);
        EXPECT_EQ(calls, (std::vector<std::string>{"label:awake", "label:enable"}));
        calls.clear();
        world->ResetFixedAccumulator();
        Frames(1);
        // The woken label starts and runs (a copied panel's original runs beside it, started before).
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "label:start"), 1);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "label:update"), calls.end());
    }
}

TEST_F(CoreWorld, SceneStartFollowsClassOrder) {
    world->RegisterScene("S", [](World& w) {
        // Added in the opposite order to the one they must start in.
        w.CreateObject("rest").AddComponent<Probe>("rest", 0);
        w.CreateObject("hud").AddComponent<Probe>("hud", -10);
        w.CreateObject("driver").AddComponent<Probe>("driver", -20);
        w.CreateObject("camera").AddComponent<Probe>("camera", -100);
    });
    world->LoadSceneNow("S");
    calls.clear();
    world->Step(1.0f / 60.0f);
    std::vector<std::string> starts;
    for (auto& c : calls)
        if (c.ends_with(":start")) starts.push_back(c);
    EXPECT_EQ(starts, (std::vector<std::string>{"camera:start", "driver:start", "hud:start", "rest:start"}));
}

TEST_F(CoreWorld, HandleReadsEmptyAfterDestroyAndNoCallbackReachesIt) {
    GameObject& go = world->CreateObject("doomed");
    auto& probe = go.AddComponent<Probe>("d");
    Handle<GameObject> h(go);
    Handle<Probe> hp(probe);
    Frames(1);
    world->Destroy(go);
    EXPECT_TRUE(h);  // still there until the frame ends
    calls.clear();
    Frames(1);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hp);
    EXPECT_EQ(h.Get(), nullptr);
    // The slot is reused with a new generation: the old handle stays empty.
    GameObject& other = world->CreateObject("other");
    EXPECT_EQ(other.Id().index, h.Id().index);
    EXPECT_FALSE(h);
    calls.clear();
    Frames(2);
    for (auto& c : calls) EXPECT_NE(c.substr(0, 2), "d:");
}

// Removals of many objects, before and after the world closes the gaps they leave in its lists,
// and of one still waiting for its Start: the rest keep being called in the order they were made.
TEST_F(CoreWorld, RemovalsLeaveTheOthersCalledInTheOrderTheyWereMade) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(&world->CreateObject("o"));
        objects.back()->AddComponent<Probe>(std::to_string(i));
    }
    std::vector<bool> alive(objects.size(), true);
    auto remove = [&](auto&& which) {
        for (size_t i = 0; i < objects.size(); ++i)
            if (alive[i] && which(i)) {
                world->Destroy(*objects[i]);
                alive[i] = false;
            }
    };
    auto expectOrder = [&](const char* phase) {
        std::vector<std::string> want, got;
        for (size_t i = 0; i < objects.size(); ++i)
            if (alive[i]) want.push_back(std::to_string(i) + ":" + phase);
        for (const std::string& c : calls)
            if (c.ends_with(std::string(":") + phase)) got.push_back(c);
        EXPECT_EQ(got, want) << phase;
    };
    Frames(1);
    // Enough at once that the gaps are closed at the end of the frame, then more in the next ones.
    remove([](size_t i) { return i % 3 == 0 || i < 20; });
    Frames(1);
    remove([](size_t i) { return i % 7 == 1 || i > 190; });
    GameObject& late = world->CreateObject("late");
    late.AddComponent<Probe>("late");
    world->Destroy(late);
    Frames(1);
    remove([](size_t i) { return i % 5 == 2; });
    Frames(1);
    calls.clear();
    Frames(1, 1.0f / 50);  // a frame as long as a physics step has one
    for (const char* phase : {"fixed", "update", "late"}) expectOrder(phase);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late:start"), 0);
}

// Reaching through a handle whose object is gone is a programmer's mistake: it stops with a message
// that says so, instead of reading through a null pointer.
TEST_F(CoreWorld, ReachingThroughAStaleHandleAssertsWithAPlainMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject& go = world->CreateObject("doomed");
    Handle<GameObject> stale(go);
    Handle<Probe> never;
    world->Destroy(go);
    Frames(1);
    EXPECT_DEATH((void)stale->name(), "a handle to a destroyed or never set object was dereferenced");
    EXPECT_DEATH((void)(*never).label, "a handle to a destroyed or never set object was dereferenced");
}

// A handle kept in a static outlives the world its object lived in (every test makes a world, and
// the game-wide lists of coins and the music box's own handle stay). The next world reuses the same
// slot with the same generation; the old handle must not read as that new object.
TEST(CoreWorldEnded, HandleFromAnEndedWorldStaysEmptyInTheNext) {
    Handle<GameObject> kept;
    Handle<Probe> keptProbe;
    {
        World first;
        GameObject& music = first.CreateObject("Music");
        kept = &music;
        keptProbe = &music.AddComponent<Probe>("m");
    }
    World second;
    GameObject& road = second.CreateObject("Road");
    road.AddComponent<Probe>("r");
    EXPECT_EQ(road.Id().index, kept.Id().index);
    EXPECT_EQ(road.Id().generation, kept.Id().generation);
    EXPECT_FALSE(kept);
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_FALSE(keptProbe);
    EXPECT_FALSE(IsObjectAlive(kept.Id()));
}

// Leaves something behind under its parent when it goes (a crate that drops its splinters).
class LeavesUnderParent : public ComponentT<LeavesUnderParent> {
public:
    void OnDestroy() override {
        if (GameObject* p = gameObject().parent()) gameObject().world().CreateObject("Splinters", p);
    }
};

// Adds a child to its own object when it goes.
class LeavesUnderSelf : public ComponentT<LeavesUnderSelf> {
public:
    void OnDestroy() override { gameObject().world().CreateObject("Smoke", &gameObject()); }
};

TEST_F(CoreWorld, ChildrenMadeWhileTheirParentIsRemovedGoWithIt) {
    for (bool byUnload : {false, true}) {
        SCOPED_TRACE(byUnload ? "scene unload" : "destroy");
        world->RegisterScene("Road", [](World& w) {
            GameObject& tile = w.CreateObject("Tile");
            tile.AddComponent<LeavesUnderSelf>();
            w.CreateObject("Crate", &tile).AddComponent<LeavesUnderParent>();
        });
        world->RegisterScene("Empty", [](World&) {});
        world->LoadSceneNow("Road");
        Frames(1);
        ASSERT_EQ(world->ObjectCount(), 2u);
        if (byUnload)
            world->LoadScene("Empty");
        else
            world->Destroy(*world->Find("Tile"));
        Frames(1);
        // Nothing is left alive outside the tree, where no one could find or remove it.
        EXPECT_EQ(world->ObjectCount(), 0u);
        EXPECT_TRUE(world->Roots().empty());
    }
}

TEST_F(CoreWorld, DelayedDestroyCountsScaledTime) {
    GameObject& go = world->CreateObject("later");
    Handle<GameObject> h(go);
    world->Destroy(go, 0.5f);
    Frames(29);
    EXPECT_TRUE(h);
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_TRUE(h);
    Time::SetTimeScale(1);
    Frames(2);
    EXPECT_FALSE(h);
}

TEST_F(CoreWorld, FindByPathAndTransformInheritance) {
    GameObject& canvas = world->CreateObject("RetryCanvas");
    GameObject& panel = world->CreateObject("HUDPanel", &canvas);
    GameObject& label = world->CreateObject("ScoreText", &panel);
    panel.SetActive(false);
    EXPECT_EQ(world->Find("RetryCanvas/HUDPanel/ScoreText"), &label);
    EXPECT_EQ(world->Find("RetryCanvas/Nope"), nullptr);
    EXPECT_EQ(canvas.Find("HUDPanel/ScoreText"), &label);

    canvas.transform().SetLocalPosition({10, 0, 0});
    canvas.transform().SetLocalRotation(90);
    canvas.transform().SetLocalScale({2, 2, 0});
    panel.transform().SetLocalPosition({1, 0, 0});
    Vec3 p = panel.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    panel.transform().SetLocalRotation(300);
    EXPECT_NEAR(panel.transform().rotation(), 30, 1e-4);  // 390 read back in [0, 360)
    panel.transform().SetLocalRotation(-90);
    EXPECT_NEAR(panel.transform().localRotation(), 270, 1e-4);
    EXPECT_EQ(panel.transform().lossyScale().z, 0);

    // Reparenting keeps the world position.
    label.transform().SetLocalPosition({0, 1, 0});
    Vec3 before = label.transform().position();
    label.SetParent(nullptr, true);
    Vec3 after = label.transform().position();
    EXPECT_NEAR(before.x, after.x, 1e-4);
    EXPECT_NEAR(before.y, after.y, 1e-4);
}

class Counter : public ComponentT<Counter> {
public:
    int value = 0;
    Handle<GameObject> partGO;
    void RemapReferences(const CloneMap& map) override { partGO = map.Remap(partGO); }
};

TEST_F(CoreWorld, InstantiateCopiesTheTemplateAsItIsNow) {
    GameObject& tmpl = world->CreateObject("Coin");
    tmpl.SetActive(false);
    tmpl.SetTag("coin");
    GameObject& part = world->CreateObject("Shine", &tmpl);
    auto& counter = tmpl.AddComponent<Counter>();
    counter.partGO = part;
    counter.value = 1;
    GameObject& a = world->Instantiate(tmpl);
    counter.value = 7;  // a change to the template shows in later copies only
    GameObject& b = world->Instantiate(tmpl, Vec3{3, 4, 0});
    EXPECT_EQ(a.GetComponent<Counter>()->value, 1);
    EXPECT_EQ(b.GetComponent<Counter>()->value, 7);
    EXPECT_EQ(b.tag(), "coin");
    EXPECT_FALSE(b.activeSelf());
    EXPECT_EQ(b.transform().position(), (Vec3{3, 4, 0}));
    // The copy's reference points into the copy, not the template.
    EXPECT_EQ(b.GetComponent<Counter>()->partGO.Get(), b.Find("Shine"));
    EXPECT_NE(b.Find("Shine"), &part);
}

TEST_F(CoreWorld, ACopyPlacedInsideItsOwnOriginalCopiesTheOriginalAsItWas) {
    for (const char* under : {"Row", "Row/Cell"}) {
        SCOPED_TRACE(under);
        GameObject& row = world->CreateObject("Row");
        world->CreateObject("Cell", &row).AddComponent<Probe>("cell");
        world->CreateObject("Note", &row);
        GameObject& copy = world->Instantiate(row, world->Find(under));
        // The copy holds the row's two children once each, and nothing of itself.
        ASSERT_EQ(copy.children().size(), 2u);
        EXPECT_EQ(copy.children()[0]->name(), "Cell");
        EXPECT_EQ(copy.children()[1]->name(), "Note");
        EXPECT_TRUE(copy.children()[0]->children().empty());
        EXPECT_EQ(world->ObjectCount(), 6u);
        EXPECT_EQ(copy.parent(), world->Find(under));
        world->Destroy(row);
        Frames(1);
        EXPECT_EQ(world->ObjectCount(), 0u);
    }
}

TEST_F(CoreWorld, FixedStepsFollowScaledTime) {
    GameObject& go = world->CreateObject("p");
    go.AddComponent<Probe>("p");
    Frames(1);
    world->ResetFixedAccumulator();
    auto steps = [&](int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) {
            world->Step(1.0f / 60.0f);
            n += world->FixedStepsLastFrame();
        }
        return n;
    };
    EXPECT_EQ(steps(60), 50);  // one second of play
    Time::SetTimeScale(0.5f);
    world->ResetFixedAccumulator();
    EXPECT_EQ(steps(60), 25);
    Time::SetTimeScale(0);
    EXPECT_EQ(steps(60), 0);
    Time::SetTimeScale(1);
    world->ResetFixedAccumulator();
    // A two-second stall counts as 1/3 s at most.
    world->Step(2.0f);
    EXPECT_EQ(world->FixedStepsLastFrame(), 16);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 1.0f / 3.0f);
}

TEST_F(CoreWorld, SceneLoadIsDeferredAndKeepsPersistentObjects) {
    int builtB = 0;
    world->RegisterScene("A", [](World& w) { w.CreateObject("inA"); });
    world->RegisterScene("B", [&](World& w) {
        ++builtB;
        w.CreateObject("inB");
    });
    world->LoadSceneNow("A");
    GameObject& keeper = world->CreateObject("Music");
    world->DontDestroyOnLoad(keeper);
    Handle<GameObject> k(keeper);
    world->LoadScene("Nowhere");  // logged and ignored
    world->LoadScene("B");
    EXPECT_EQ(world->ActiveSceneName(), "A");
    Frames(1);
    EXPECT_EQ(world->ActiveSceneName(), "B");
    EXPECT_EQ(builtB, 1);
    EXPECT_EQ(world->Find("inA"), nullptr);
    EXPECT_NE(world->Find("inB"), nullptr);
    EXPECT_TRUE(k);
}

}  // namespace
}  // namespace rv

namespace rv {
namespace {

class OnlyLate : public ComponentT<OnlyLate> {
public:
    int lates = 0;
    void LateUpdate() override { ++lates; }
};
class Quiet : public ComponentT<Quiet> {};
class Mover : public Component {  // a base that moves things every frame
public:
    int updates = 0;
    void Update() override { ++updates; }
};
class Boat : public ComponentT<Boat, Mover> {};

TEST(FrameCalls, EachClassIsCalledInThePhasesItHasIncludingThoseOfItsBases) {
    EXPECT_EQ(Quiet().FrameCalls(), 0);
    EXPECT_EQ(OnlyLate().FrameCalls(), Component::kLateUpdateCall);
    EXPECT_EQ(Boat().FrameCalls(), Component::kUpdateCall);

    World world;
    GameObject& go = world.CreateObject("boat");
    auto& boat = go.AddComponent<Boat>();
    auto& late = go.AddComponent<OnlyLate>();
    go.AddComponent<Quiet>();
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    EXPECT_EQ(boat.updates, 3);
    EXPECT_EQ(late.lates, 3);
    // A destroyed component leaves every phase it was in.
    world.Destroy(go);
    world.Step(1.0f / 60.0f);
    GameObject& other = world.CreateObject("other");
    auto& next = other.AddComponent<Boat>();
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(next.updates, 1);
}

}  // namespace
}  // namespace rv
