#pragma once
// The base of the game's tests: a fresh world (WorldTest) and a fresh game. Every process-wide state of
// the game is reset before and after each case, the store reopens in the case's own data folder, audio
// is headless and the screen 1280 x 720. GameSceneTest also installs the engine's systems, so scenes
// build and step as in the game.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Screen.h"
#include "engine/platform/EngineSystems.h"
#include "engine/tween/Tween.h"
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
};

}  // namespace rovanta::test
