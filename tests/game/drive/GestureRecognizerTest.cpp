#include "game/drive/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

namespace rovanta {
namespace {

using rv::Input;
using rv::Vec2;
using SD = GestureRecognizer::SwipeDirection;

constexpr float kFrame = 1.0f / 60.0f;

class Swipes : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // One frame: optional finger events, then the recognizer's check.
    template <class F>
    SD Frame(F&& events) {
        Input::BeginFrame(kFrame);
        events();
        return recognizer.SwipeUpdate();
    }
    GestureRecognizer recognizer;
};

TEST_F(Swipes, FastUpStrokeReportsUpOnce) {
    EXPECT_EQ(Frame([] { Input::FingerDown(0, {100, 100}); }), SD::SwipeDirectionNone);
    // 20 px in one frame is 1200 px/s.
    EXPECT_EQ(Frame([] { Input::FingerMove(0, {100, 120}); }), SD::SwipeDirectionUp);
    EXPECT_EQ(Frame([] { Input::FingerMove(0, {100, 160}); }), SD::SwipeDirectionNone);
    EXPECT_EQ(Frame([] { Input::FingerMove(0, {100, 200}); }), SD::SwipeDirectionNone);
    Frame([] { Input::FingerUp(0, {100, 200}); });
    Frame([] {});
    EXPECT_EQ(Frame([] { Input::FingerDown(0, {100, 200}); }), SD::SwipeDirectionNone);
    EXPECT_EQ(Frame([] { Input::FingerMove(0, {100, 170}); }), SD::SwipeDirectionDown);
}

TEST_F(Swipes, SlowStrokeNeverCounts) {
    Frame([] { Input::FingerDown(0, {0, 0}); });
    // 4 px a frame is 240 px/s: under the threshold however long it goes on.
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(Frame([i] { Input::FingerMove(0, {0, 4.0f * float(i)}); }), SD::SwipeDirectionNone) << i;
    }
}

TEST_F(Swipes, SlowDragWithPausesNeverGivesZeroTime) {
    Frame([] { Input::FingerDown(0, {0, 0}); });
    // Held still for a while, then a small step: the step's time covers the whole wait.
    for (int i = 0; i < 30; ++i) Frame([] {});
    Input::BeginFrame(kFrame);
    Input::FingerMove(0, {0, 6});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_GT(Input::GetTouch(0).deltaTime, 0.4f);
    EXPECT_EQ(recognizer.SwipeUpdate(), SD::SwipeDirectionNone);
}

TEST_F(Swipes, DiagonalAndSidewaysSteps) {
    Frame([] { Input::FingerDown(0, {0, 0}); });
    EXPECT_EQ(Frame([] { Input::FingerMove(0, {30, 30}); }), SD::SwipeDirectionNone);  // dx = dy
    EXPECT_EQ(Frame([] { Input::FingerMove(0, {60, 40}); }), SD::SwipeDirectionRight);
    // Sideways swipes do not end the stroke.
    EXPECT_EQ(Frame([] { Input::FingerMove(0, {30, 40}); }), SD::SwipeDirectionLeft);
    EXPECT_EQ(Frame([] { Input::FingerMove(0, {30, 80}); }), SD::SwipeDirectionUp);
}

TEST_F(Swipes, TwoFingersShareTheStoredTouches) {
    auto bothDown = [] {
        Input::FingerDown(0, {0, 0});
        Input::FingerDown(1, {0, 0});
    };
    Frame(bothDown);
    // The first finger's Left is replaced by the second finger's Up.
    EXPECT_EQ(Frame([] {
                  Input::FingerMove(0, {-40, 0});
                  Input::FingerMove(1, {-40, 40});
              }),
              SD::SwipeDirectionUp);
    Frame([] {
        Input::FingerUp(0, {-40, 0});
        Input::FingerUp(1, {-40, 40});
    });
    Frame([] {});
    Frame(bothDown);
    // An Up from the first finger makes the second finger's step (a Left on its own) be skipped.
    EXPECT_EQ(Frame([] {
                  Input::FingerMove(0, {0, 40});
                  Input::FingerMove(1, {-60, 0});
              }),
              SD::SwipeDirectionUp);
}

TEST_F(Swipes, ZeroDeltaTimeAndExactThreshold) {
    using rv::Touch;
    using rv::TouchPhase;
    // A step reported with no time and some movement counts as infinitely fast.
    EXPECT_EQ(recognizer.SwipeUpdate(
                  {Touch{0, {0, 0}, {}, 0, TouchPhase::Began}, Touch{0, {0, 2}, {0, 2}, 0, TouchPhase::Moved}}),
              SD::SwipeDirectionUp);
    // No movement at all never counts, whatever the time.
    EXPECT_EQ(recognizer.SwipeUpdate(
                  {Touch{0, {0, 0}, {}, 0, TouchPhase::Began}, Touch{0, {0, 0}, {}, 0, TouchPhase::Moved}}),
              SD::SwipeDirectionNone);
    // 6 px in 1/60 s is 360 px/s; 4.9 px is just under 300 px/s.
    EXPECT_EQ(recognizer.SwipeUpdate({Touch{0, {0, 0}, {}, 0, TouchPhase::Began},
                                      Touch{0, {0, -6}, {0, -6}, 1.0f / 60.0f, TouchPhase::Moved}}),
              SD::SwipeDirectionDown);
    EXPECT_EQ(recognizer.SwipeUpdate({Touch{0, {0, 0}, {}, 0, TouchPhase::Began},
                                      Touch{0, {0, -4.9f}, {0, -4.9f}, 1.0f / 60.0f, TouchPhase::Moved}}),
              SD::SwipeDirectionNone);
}

}  // namespace
}  // namespace rovanta
