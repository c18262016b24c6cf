#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiBind.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace rv {
namespace {

int gTaps = 0;

// A controller whose handlers write down what reached them.
class Recorder : public ComponentT<Recorder> {
public:
    std::vector<std::string> log;
    void OnTap() {
        ++gTaps;
        log.push_back("tap");
    }
    void OnSwitch(bool on) { log.push_back(on ? "on" : "off"); }
    void OnDown(GameObject& go) { log.push_back("down:" + go.name()); }
    void OnUp(GameObject& go) { log.push_back("up:" + go.name()); }
};

class Binding : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &UiFactory::Canvas(*world, "Canvas");
        button = &UiFactory::ButtonWithImage(*canvas, "Play", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
        rec = &world->CreateObject("Controller").AddComponent<Recorder>();
    }
    const Vec2 kButton{960, 540};
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    Recorder* rec = nullptr;
};

TEST_F(Binding, ATapReachesTheHandlersWithTheButtonTheyWereToldOf) {
    Bind(button->onClick, *rec, &Recorder::OnTap);
    BindPressRelease(*button, *rec, &Recorder::OnDown, &Recorder::OnUp);
    Tap(kButton);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down:Play", "up:Play", "tap"}));
}

TEST_F(Binding, AToggleHandsItsStateOn) {
    Toggle& t = UiFactory::ToggleWithImages(*canvas, "Music", nullptr, nullptr, {0.5f, 0.5f}, {400, 0}, {200, 100});
    Bind(t.onValueChanged, *rec, &Recorder::OnSwitch);
    t.SetIsOn(true);
    t.SetIsOn(false);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"on", "off"}));
}

TEST_F(Binding, NothingIsCalledOnceTheControllerOrTheToldObjectIsGone) {
    GameObject& other = world->CreateObject("Other");
    Bind(button->onClick, *rec, &Recorder::OnDown, other);
    world->Destroy(other);
    Frame();
    button->Click();
    EXPECT_TRUE(rec->log.empty());

    Bind(button->onClick, *rec, &Recorder::OnTap);
    world->Destroy(rec->gameObject());
    Frame();
    gTaps = 0;
    button->Click();
    EXPECT_EQ(gTaps, 0);
}

}  // namespace
}  // namespace rv
