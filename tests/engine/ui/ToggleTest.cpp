#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace rv {
namespace {

// Two toggles side by side in one group, as the shop's facts and skins tabs.
class Toggles : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &UiFactory::Canvas(*world, "Canvas");
        group = &canvas->AddComponent<ToggleGroup>();
        facts = &UiFactory::ToggleWithImages(*canvas, "Facts", nullptr, nullptr, {0.5f, 0.5f}, {-200, 0}, {200, 100},
                                             group);
        skins = &UiFactory::ToggleWithImages(*canvas, "Skins", nullptr, nullptr, {0.5f, 0.5f}, {200, 0}, {200, 100},
                                             group);
        facts->onValueChanged.AddListener(
            [this](bool on) { log.push_back(std::string("facts:") + (on ? "on" : "off")); });
        skins->onValueChanged.AddListener(
            [this](bool on) { log.push_back(std::string("skins:") + (on ? "on" : "off")); });
    }
    const Vec2 kFacts{760, 540}, kSkins{1160, 540};
    GameObject* canvas = nullptr;
    ToggleGroup* group = nullptr;
    Toggle* facts = nullptr;
    Toggle* skins = nullptr;
    std::vector<std::string> log;
};

TEST_F(Toggles, GroupStartsWithOneOnAndTapsSwitchBetweenThem) {
    Frame();  // the group's start switches the first toggle on
    EXPECT_TRUE(facts->isOn());
    EXPECT_FALSE(skins->isOn());
    log.clear();
    Tap(kSkins);
    EXPECT_TRUE(skins->isOn());
    EXPECT_FALSE(facts->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"facts:off", "skins:on"}));
    // Tapping the one that is on changes nothing and raises nothing.
    log.clear();
    Tap(kSkins);
    EXPECT_TRUE(skins->isOn());
    EXPECT_TRUE(log.empty());
    // The check mark follows the value.
    EXPECT_EQ(skins->graphic->color.a, 1);
    EXPECT_EQ(facts->graphic->color.a, 0);
}

TEST_F(Toggles, SettingFromCodeRaisesTheEventOnlyWhenTheValueChanges) {
    Frame();
    log.clear();
    facts->SetIsOn(true);  // already on
    EXPECT_TRUE(log.empty());
    skins->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"facts:off", "skins:on"}));
    log.clear();
    facts->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(facts->isOn());
    EXPECT_FALSE(skins->isOn());  // the group still keeps one on, silently
    EXPECT_TRUE(log.empty());
    // Switching the last one off from code is refused when the group keeps one on.
    facts->SetIsOn(false);
    EXPECT_TRUE(facts->isOn());
    EXPECT_TRUE(log.empty());
}

TEST_F(Toggles, AGroupThatAllowsSwitchingOffLetsTheLastOneGo) {
    group->allowSwitchOff = true;
    Frame();
    EXPECT_FALSE(facts->isOn());  // nothing is forced on
    Tap(kFacts);
    Tap(kFacts);
    EXPECT_FALSE(facts->isOn());
    EXPECT_EQ(log, (std::vector<std::string>{"facts:on", "facts:off"}));
}

TEST_F(Toggles, NonInteractableToggleIgnoresTapsButNotCode) {
    Frame();
    skins->interactable = false;
    log.clear();
    Tap(kSkins);
    EXPECT_FALSE(skins->isOn());
    EXPECT_TRUE(log.empty());
    skins->SetIsOn(true);
    EXPECT_TRUE(skins->isOn());
}

TEST_F(Toggles, CopiedTilesJoinTheGroupOfTheirTemplate) {
    Frame();
    GameObject& tmpl = skins->gameObject();
    tmpl.SetActive(false);  // the template stays out of the group
    EXPECT_EQ(group->ToggleCount(), 1);
    GameObject& copy = world->Instantiate(tmpl, canvas);
    copy.SetActive(true);
    Toggle* t = copy.GetComponent<Toggle>();
    EXPECT_EQ(t->group(), group);
    EXPECT_EQ(group->ToggleCount(), 2);
    EXPECT_EQ(t->graphic.Get(), copy.Find("Checkmark")->GetComponent<Image>());
    t->SetIsOn(true);
    EXPECT_FALSE(facts->isOn());
    world->Destroy(copy);
    Frame();
    EXPECT_EQ(group->ToggleCount(), 1);
}

}  // namespace
}  // namespace rv
