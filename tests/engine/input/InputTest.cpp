#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace rv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Touches : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(Touches, AHeldFingerReadsStationaryWithTheTimeSinceItLastChanged) {
    Input::BeginFrame(kFrame);
    Input::FingerDown(3, {100, 200});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    for (int i = 1; i <= 30; ++i) {
        Input::BeginFrame(kFrame);
        ASSERT_EQ(Input::TouchCount(), 1);
        const Touch& t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, TouchPhase::Stationary);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.deltaPosition, (Vec2{0, 0}));
        EXPECT_NEAR(t.deltaTime, kFrame * float(i), 1e-4f);
    }
}

TEST_F(Touches, ASlowDragNeverGivesAZeroTimeStep) {
    Input::BeginFrame(kFrame);
    Input::FingerDown(0, {0, 0});
    // One pixel every third frame, and several events within one frame now and then.
    for (int i = 1; i <= 60; ++i) {
        Input::BeginFrame(kFrame);
        if (i % 3 == 0) {
            Input::FingerMove(0, {float(i), 0});
            Input::FingerMove(0, {float(i) + 0.5f, 0});
            const Touch& t = Input::GetTouch(0);
            EXPECT_EQ(t.phase, TouchPhase::Moved);
            EXPECT_GT(t.deltaTime, 0.0f);
            EXPECT_NEAR(t.deltaTime, 3 * kFrame, 1e-4f) << "frame " << i;
        }
    }
}

TEST_F(Touches, ALiftedFingerIsReportedOnceThenGone) {
    Input::BeginFrame(kFrame);
    Input::FingerDown(0, {5, 5});
    Input::BeginFrame(kFrame);
    Input::FingerUp(0, {9, 5});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{4, 0}));
    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(Touches, KeysCountOncePerPressAndTheMouseActsAsAFingerOnPhones) {
    Input::BeginFrame(kFrame);
    Input::KeyDown(Key::Up);
    Input::KeyDown(Key::Up);  // a repeat from the platform
    EXPECT_TRUE(Input::GetKeyDown(Key::Up));
    Input::BeginFrame(kFrame);
    Input::KeyDown(Key::Up);  // still held: no new press
    EXPECT_FALSE(Input::GetKeyDown(Key::Up));
    EXPECT_TRUE(Input::GetKey(Key::Up));

    Input::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Input::MouseAsTouch());
    Input::BeginFrame(kFrame);
    Input::MouseButton(0, true, {10, 10});
    Input::BeginFrame(kFrame);
    Input::MouseMove({10, 40});
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{10, 40}));
}

}  // namespace
}  // namespace rv
