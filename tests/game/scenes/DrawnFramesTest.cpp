// The software renderer draws each frame only where it changed; these play the menu and a Drive run
// through the input layer and check, frame after frame, that what the screen holds is what a frame
// drawn whole shows, and that the menu's frames cost a fraction of the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "game/Game.h"
#include "game/core/Constants.h"
#include "game/scenes/DriveScene.h"
#include "tests/game/menus/ScreenTest.h"

namespace rovanta {
namespace {

using namespace rv;

class DrawnFrames : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        RegisterScenes(*world);
        Utilities::isSkipUseHeadphonesPanel = true;
        Utilities::UpdateIsShowedMessage(Constants::IsShowWelcomeMessageKey);
        Prefs::SetInt(Constants::IsShowedDriveTutorialKey, 1);
        Prefs::Save();
        changed = MakeOffscreenRenderer(1280, 720);
        whole = MakeOffscreenRenderer(1280, 720);
        ASSERT_TRUE(changed && whole);
    }
    void TearDown() override {
        changed.reset();
        whole.reset();
        ScreenTest::TearDown();
    }

    // One frame: stepped, drawn where it changed, and every `every` frames drawn whole beside it and
    // compared pixel for pixel. Returns the share of the screen the changed drawing covered.
    double Frame(const std::string& what, int index, int every = 6) {
        Frames(1);
        DrawFrame(*changed, *world);
        const double share = double(changed->PixelsDrawn()) / (1280.0 * 720.0);
        if (index % every == 0) Compare(what + " frame " + std::to_string(index));
        return share;
    }
    void Compare(const std::string& what) {
        whole->RedrawAll();
        DrawFrame(*whole, *world);
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(changed->ReadPixels(a) && whole->ReadPixels(b));
        ASSERT_EQ(a.size(), b.size());
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && differ++ == 0) first = i / 4;
        EXPECT_EQ(differ, 0u) << what << ": first at x " << first % 1280 << ", row " << first / 1280;
        ++compared;
    }

    std::unique_ptr<Renderer> changed, whole;
    int compared = 0;
};

TEST_F(DrawnFrames, TheMenuDrawnWhereItChangedMatchesTheMenuDrawnWholeAndCostsLittle) {
    world->LoadSceneNow(OpeningScene());
    // The pop-in, then the standing menu with its two buttons rocking.
    for (int i = 0; i < 150; ++i) Frame("pop-in", i);
    double standing = 0;
    for (int i = 0; i < 120; ++i) standing += Frame("standing", i);
    EXPECT_LT(standing / 120, 0.35) << "the standing menu redraws most of the screen";
    // A press grows the Drive button (resized copies made anew as it grows), a release shrinks it.
    const Vec2 drive = Centre("MainCanvas/DriveButton");
    Feed([&] { Input::FingerDown(0, drive); });
    for (int i = 0; i < 20; ++i) Frame("pressed", i, 2);
    Feed([&] { Input::FingerMove(0, drive + Vec2{600, 0}); });  // slid off: no click
    Feed([&] { Input::FingerUp(0, drive + Vec2{600, 0}); });
    for (int i = 0; i < 30; ++i) Frame("released", i, 2);
    // The settings fold-out: the gear turns and its items slide in.
    TapOn("MainCanvas/SettingsButton");
    for (int i = 0; i < 60; ++i) Frame("settings", i, 3);
    EXPECT_GT(compared, 80);
}

TEST_F(DrawnFrames, ADriveRunDrawnWhereItChangedMatchesTheRunDrawnWhole) {
    Utilities::currentGameState = GameStateNewGame;
    world->LoadSceneNow(DriveScene::kName);
    for (int i = 0; i < 240; ++i) {
        if (i == 100) Feed([&] { Input::KeyDown(Key::Up); });  // a jump
        Frame("run", i, 8);
    }
    // Paused: the panel comes up over the frozen course, and then nothing moves.
    TapOn("RetryCanvas/HUDPanel/PauseButton");
    for (int i = 0; i < 90; ++i) Frame("paused", i, 10);
    EXPECT_GT(compared, 35);
}

}  // namespace
}  // namespace rovanta
