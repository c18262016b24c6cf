#pragma once
// The ferry scene built headless with every engine system, a fresh game state and store, and a
// run started. Helpers drag the ferry through the input layer, drop bubbles where a test wants
// them and reach the scene's controllers.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SoftBody2D.h"
#include "engine/platform/EngineSystems.h"
#include "engine/render/Camera.h"
#include "engine/store/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "game/ferry/BubbleScript.h"
#include "game/ferry/FerryController.h"
#include "game/ferry/FerryGameScript.h"
#include "game/play/RetryCanvas.h"
#include "game/scenes/FerryScene.h"
#include "game/services/SocialBox.h"
#include "tests/support/GameTest.h"

namespace rovanta::test {

class FerrySceneTest : public GameSceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        GameSceneTest::SetUp();
        world->RegisterScene(FerryScene::kName, &FerryScene::Build);
    }
    void TearDown() override {
        rv::Input::Reset();
        GameSceneTest::TearDown();
    }
    /// Builds the scene with a new game requested and runs its first frame; the tutorial counts as
    /// seen unless `withTutorial`.
    void StartScene(bool withTutorial = false) {
        if (!withTutorial) rv::Prefs::SetInt(Constants::IsShowedFerryTutorialKey, 1);
        Utilities::currentGameState = GameStateNewGame;
        world->LoadSceneNow(FerryScene::kName);
        Frames(1);
    }
    /// Frames for about `seconds` of game time.
    void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }
    /// Runs frames until the next physics step has run (one step).
    void Step() {
        for (int i = 0; i < 3; ++i) {
            world->Step(kFrame);
            if (world->FixedStepsLastFrame() > 0) return;
        }
    }
    /// The course releases no bubbles of its own (tests drop theirs).
    void NoBubbles() {
        driver().bubbleGenerator.reset();
        Utilities::bubbles.DestroyAllAndClear();
    }
    /// A bubble of `size` at (x, y), as the course would make it at `score`; gravity 0 hangs it.
    rv::GameObject& Drop(float x, float y, BubbleSize size = SmallBubbleSize, float score = 0,
                         std::optional<float> gravity = std::nullopt) {
        BubbleGenerator gen(*driver().obstacleGameObject);
        rv::GameObject& b = *gen.GenerateBubble(size, score);
        b.transform().SetPosition({x, y, 0});
        if (gravity) b.GetComponent<rv::SoftBody2D>()->SetGravityScale(*gravity);
        return b;
    }
    /// Moves the ferry (out of the way of what a test drops).
    void Park(float x) {
        rv::Transform& t = ferryGO().transform();
        t.SetPosition({x, t.position().y, 0});
    }

    /// The screen point of a world point.
    rv::Vec2 Screen(rv::Vec2 world) { return rv::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0}); }
    /// One frame with the mouse button held at the world point (pressed in this frame if it was up).
    void MouseAt(rv::Vec2 worldPoint) {
        rv::Input::BeginFrame(kFrame);
        const rv::Vec2 p = Screen(worldPoint);
        if (!rv::Input::GetMouseButton(0))
            rv::Input::MouseButton(0, true, p);
        else
            rv::Input::MouseMove(p);
        world->Step(kFrame);
    }
    void MouseUp() {
        rv::Input::BeginFrame(kFrame);
        rv::Input::MouseButton(0, false, rv::Input::MousePosition());
        world->Step(kFrame);
    }

    FerryGameScript& driver() { return *world->FindComponent<FerryGameScript>(); }
    FerryController& ferry() { return *world->FindComponent<FerryController>(); }
    rv::GameObject& ferryGO() { return ferry().gameObject(); }
    RetryCanvas& canvas() { return *world->FindComponent<RetryCanvas>(); }
    float FerryX() { return ferryGO().transform().position().x; }
    float W() { return Utilities::GetScreenSize().x; }
    float H() { return Utilities::GetScreenSize().y; }
    void SetScore(int s) {
        while (canvas().GetCurrentScore() < s) canvas().IncrementCurrentScore();
    }
};

}  // namespace rovanta::test
