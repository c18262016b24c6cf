// Removals asked for while a scene unloads are carried out, persistent objects included.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

// Takes another object with it when it goes (a menu that shuts the music down on its way out).
class TakesAlong : public ComponentT<TakesAlong> {
public:
    Handle<GameObject> otherGO;
    void OnDestroy() override {
        if (GameObject* o = otherGO.Get()) World::Current().Destroy(*o);
    }
};

class SceneUnloadDestroy : public test::WorldTest {};

TEST_F(SceneUnloadDestroy, PersistentObjectDestroyedDuringUnloadIsRemoved) {
    ObjectId music{};
    world->RegisterScene("MenuScene", [&](World& w) {
        GameObject& m = w.CreateObject("Music");
        w.DontDestroyOnLoad(m);
        music = m.Id();
        w.CreateObject("Menu").AddComponent<TakesAlong>().otherGO = &m;
    });
    world->RegisterScene("DriveScene", [](World& w) { w.CreateObject("Road"); });
    world->LoadSceneNow("MenuScene");
    world->LoadScene("DriveScene");
    Frames(2);
    EXPECT_FALSE(world->IsAlive(music));
    EXPECT_EQ(world->ObjectCount(), 1u);
}

}  // namespace
}  // namespace rv
