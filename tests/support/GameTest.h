#pragma once
// The base of the game's tests: a fresh world (WorldTest) and a fresh game. Every process-wide state of
// the game is reset before and after each case, the store reopens in the case's own data folder, audio
// is headless and the screen 1280 x 720. GameSceneTest also installs the engine's systems, so scenes
// build and step as in the game.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSystems.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "tests/support/Fixtures.h"

namespace rovanta::test {

class GameTest : public rv::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        rv::AudioDevice::SetHeadless(true);
        rv::Screen::SetSize(1280, 720);
        ResetProcessStateForTests();
    }
    void TearDown() override {
        rv::tween::KillAll();
        ResetProcessStateForTests();
        WorldTest::TearDown();
        rv::Screen::SetSize(1280, 720);
    }
};

class GameSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rv::InstallEngineSystems(*world);
    }
    void TearDown() override {
        rv::tween::KillAll();
        rv::UninstallEngineSystems(*world);
        GameTest::TearDown();
    }
    /// The screen rectangle of the UI element at `path`, pixels up from the bottom-left.
    rv::Rect ScreenRectOf(const char* path) {
        rv::GameObject* go = world->Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<rv::RectTransform>()->ScreenRect() : rv::Rect{};
    }
    /// A finger's tap on the middle of the UI element at `path`: down in one frame, up in the next.
    void TapOn(const char* path) {
        const rv::Rect r = ScreenRectOf(path);
        const rv::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        for (bool down : {true, false}) {
            rv::Input::BeginFrame(1.0f / 60.0f);
            if (down)
                rv::Input::FingerDown(0, p);
            else
                rv::Input::FingerUp(0, p);
            world->Step(1.0f / 60.0f);
        }
    }
};

}  // namespace rovanta::test
