// The window a second copy of the game shows: its text stays whole and clear of the OK button in a
// window of any shape the player drags it to.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/MessageWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

class MessageWindow : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        InstallEngineSystems(*world);
    }
    void TearDown() override {
        UninstallEngineSystems(*world);
        WorldTest::TearDown();
        Screen::SetSize(1280, 720);
    }
};

TEST_F(MessageWindow, TheTextFitsAboveTheButtonInWideShortAndNarrowWindows) {
    const std::string text =
        "Rovanta is already running with this data folder (process 4242):\n"
        "/home/player/.local/share/rovanta\nClose that game first; this one has changed nothing.";
    world->RegisterScene("Message", [&](World& w) { BuildMessageScene(w, text); });
    world->LoadSceneNow("Message");
    for (Vec2 screen :
         {Vec2{960, 540}, Vec2{2560, 170}, Vec2{2000, 180}, Vec2{1600, 300}, Vec2{400, 800}, Vec2{300, 1000}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Screen::SetSize(int(screen.x), int(screen.y));
        Frames(2);
        GameObject* canvasGO = world->Find("MessageCanvas");
        ASSERT_NE(canvasGO, nullptr);
        Canvas& canvas = *canvasGO->GetComponent<Canvas>();
        canvas.Refresh();
        Label& label = *world->Find("MessageCanvas/Back/Text")->GetComponent<Label>();
        const float ppu = canvas.ScaleFactor();
        label.Rebuild(ppu);
        const Rect box = label.rectTransform()->ScreenRect();
        const Rect ok = world->Find("MessageCanvas/Back/OkButton")->GetComponent<RectTransform>()->ScreenRect();
        // The text's box on the screen, above the button; the lines drawn inside the box.
        EXPECT_GT(box.h, 0);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.w, screen.x);
        EXPECT_LE(box.y + box.h, screen.y);
        EXPECT_GE(box.y, ok.y + ok.h);
        EXPECT_GE(ok.y, 0);
        const Vec2 drawn = label.RenderedSize();
        EXPECT_GT(drawn.y, 0);
        EXPECT_LE(drawn.x * ppu, box.w + 3);
        EXPECT_LE(drawn.y * ppu, box.h + 3);
    }
}

}  // namespace
}  // namespace rv
