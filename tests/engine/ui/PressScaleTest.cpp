#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace rv {
namespace {

class PressEffects : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        world->AddSystem(&tweens);
        canvas = &UiFactory::Canvas(*world, "Canvas");
    }
    void TearDown() override {
        tween::KillAll();
        world->RemoveSystem(&tweens);
        UiTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    TweenSystem tweens;
    GameObject* canvas = nullptr;
};

TEST_F(PressEffects, CopiesOfATemplateEachGrowThemselves) {
    Button& tmpl = UiFactory::ButtonWithImage(*canvas, "Tile", nullptr, {0, 0}, {200, 200}, {200, 200});
    tmpl.gameObject().AddComponent<PressScale>(1.2f);
    tmpl.gameObject().SetActive(false);
    GameObject& copy = world->Instantiate(tmpl.gameObject(), canvas);
    copy.GetComponent<RectTransform>()->SetAnchoredPosition({600, 200});
    copy.SetActive(true);
    Down({600, 200});
    Frames(15);
    EXPECT_NEAR(copy.transform().localScale().x, 1.2f, 1e-3f);
    EXPECT_NEAR(tmpl.gameObject().transform().localScale().x, 1, 1e-6f);
    // Even while its button is not interactable (a locked tile still answers to the finger).
    Up({600, 200});
    Frames(15);
    EXPECT_NEAR(copy.transform().localScale().x, 1, 1e-3f);
    copy.GetComponent<Button>()->interactable = false;
    Down({600, 200});
    Frames(15);
    EXPECT_NEAR(copy.transform().localScale().x, 1.2f, 1e-3f);
    Up({600, 200});
}

TEST_F(PressEffects, UnscaledPressesAnimateDuringAPause) {
    Button& b = UiFactory::ButtonWithImage(*canvas, "Continue", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 200});
    b.gameObject().AddComponent<PressScale>(1.1f).unscaled = true;
    Time::SetTimeScale(0);
    Down({960, 540});
    Frames(15);
    EXPECT_NEAR(b.gameObject().transform().localScale().x, 1.1f, 1e-3f);
    Up({960, 540});
}

TEST_F(PressEffects, UiTweensFadeGroupsAndGraphicsAndMoveAnchors) {
    GameObject& panel = UiFactory::Panel(*canvas, "Panel");
    auto* group = panel.GetComponent<CanvasGroup>();
    group->alpha = 0;
    Image& img = UiFactory::Picture(panel, "Flash", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    UiTweens::Fade(*group, 1, 0.5f).SetEase(Ease::Linear);
    UiTweens::Fade(img, 0, 0.5f).SetEase(Ease::Linear);
    UiTweens::AnchorMove(*img.rectTransform(), {0, 100}, 0.5f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_NEAR(img.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(img.rectTransform()->anchoredPosition().y, 50, 2);
    world->Destroy(panel);  // the tweens stop with their object
    Frames(20);
}

}  // namespace
}  // namespace rv
