#pragma once
// The drive scene built headless with every engine system, a fresh game state and store, and a
// run started. Helpers press keys through the input layer and reach the scene's controllers.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/EngineSystems.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveGameController.h"
#include "game/drive/HopperController.h"
#include "game/play/BackgroundController.h"
#include "game/play/RetryCanvas.h"
#include "game/scenes/DriveScene.h"
#include "game/services/SocialBox.h"
#include "tests/support/GameTest.h"

namespace rovanta::test {

class DriveSceneTest : public GameSceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        GameSceneTest::SetUp();
        world->RegisterScene(DriveScene::kName, &DriveScene::Build);
    }
    /// Builds the scene with a new game requested and runs its first frame.
    void StartScene() {
        // The drive tutorial counts as seen, so runs start straight away.
        rv::Prefs::SetInt(Constants::IsShowedDriveTutorialKey, 1);
        Utilities::currentGameState = GameStateNewGame;
        world->LoadSceneNow(DriveScene::kName);
        Frames(1);
    }
    /// Stops the scroll (after the first frame set the starting speed), so pieces stay where put.
    void FreezeCourse() { DriveGameController::currentHopperSpeed = 0; }

    /// One frame with `k` going down in it, and the next with it released.
    void Press(rv::Key k) {
        rv::Input::BeginFrame(kFrame);
        rv::Input::KeyDown(k);
        world->Step(kFrame);
        rv::Input::BeginFrame(kFrame);
        rv::Input::KeyUp(k);
        world->Step(kFrame);
    }
    /// Frames for about `seconds` of game time.
    void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }

    DriveGameController& driver() { return *world->FindComponent<DriveGameController>(); }
    HopperController& hopper() { return *world->FindComponent<HopperController>(); }
    RetryCanvas& canvas() { return *world->FindComponent<RetryCanvas>(); }
    rv::GameObject& hopperGO() { return hopper().gameObject(); }
    float HopperY() { return hopperGO().transform().position().y; }
    float RoadY() { return hopper().GetStartPosition().y; }
    void SetScore(int s) {
        while (canvas().GetCurrentScore() < s) canvas().IncrementCurrentScore();
    }
    /// A copy of a course template, active, at a world position (not part of the course list).
    rv::GameObject& Place(const rv::Handle<rv::GameObject>& templ, rv::Vec2 at) {
        rv::GameObject& go = world->Instantiate(*templ, rv::Vec3{at.x, at.y, 0});
        go.SetActive(true);
        return go;
    }
};

}  // namespace rovanta::test
