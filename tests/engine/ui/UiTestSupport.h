#pragma once
// A world with the UI's event system on a 1920 x 1080 screen (one canvas unit per pixel), and taps
// and drags fed through the input layer one frame at a time.
#include <functional>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/Fixtures.h"

namespace rv::test {

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetSize(1920, 1080);
        world->AddSystem(&events);
    }
    void TearDown() override {
        world->RemoveSystem(&events);
        WorldTest::TearDown();
        Screen::SetSize(1280, 720);
    }
    /// One frame; `feed` puts this frame's input in.
    void Frame(const std::function<void()>& feed = {}) {
        Input::BeginFrame(1.0f / 60.0f);
        if (feed) feed();
        world->Step(1.0f / 60.0f);
    }
    void Down(Vec2 p, int finger = 0) {
        Frame([&] { Input::FingerDown(finger, p); });
    }
    void MoveTo(Vec2 p, int finger = 0) {
        Frame([&] { Input::FingerMove(finger, p); });
    }
    void Up(Vec2 p, int finger = 0) {
        Frame([&] { Input::FingerUp(finger, p); });
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    /// A drag from a to b in `steps` frames, then the lift.
    void Drag(Vec2 a, Vec2 b, int steps) {
        Down(a);
        for (int i = 1; i <= steps; ++i) MoveTo(a + (b - a) * (float(i) / float(steps)));
        Up(b);
    }

    UiEventSystem events;
};

}  // namespace rv::test
