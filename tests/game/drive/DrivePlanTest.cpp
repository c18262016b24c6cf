// How the built-in drive player plans: a plan worked on a few flights at a time makes the same
// choice as one made at once, and a press whose frame has gone by meanwhile is not chosen.
#include "game/drive/DrivePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rovanta::driveplan {
namespace {

using Action = DriveAutopilot::Action;

struct Course {
    const char* name;
    std::vector<Piece> pieces;
};

// The hopper on the road at y 1 with its box (1 wide, 0.7 high), the course at the fastest speed.
CourseAhead Ahead(const Course& c) {
    CourseAhead w;
    w.hopperX = 3;
    w.speed = 6;
    w.left = w.right = 0.5f;
    w.below = 0.4f;
    w.above = 0.3f;
    for (const Piece& p : c.pieces) w.pieces[w.count++] = p;
    w.FindFrames(kHorizonFrames);
    return w;
}

Flight OnTheRoad() {
    Flight f;
    f.road = f.y = 1;
    f.bodyHeight = 0.8f;
    f.halfTime = 0.35f;
    return f;
}

struct Made {
    PressPlan::Choice choice;
    int calls;
};

// Plans for the first crash ahead, `slice` flights a call.
Made Plan(const CourseAhead& w, long slice, int soonest = 0) {
    std::vector<Moment> path;
    bool hitWater = false;
    EXPECT_FALSE(Coast(Moment{OnTheRoad(), 0, 0}, w, kHorizonFrames, path, &hitWater)) << "nothing in the way";
    PressPlan plan(w, path, hitWater, 0, 1);
    int calls = 1;
    for (long flights = slice; !plan.Continue(flights); flights = slice) ++calls;
    return {plan.choice(soonest), calls};
}

const std::vector<Course> kCourses = {
    {"a wall", {{12, 12.5f, 0.5f, 2, false}}},
    {"a long stretch of water", {{10, 16, 0, 0.9f, true}}},
    {"a wall, water, then a tall wall",
     {{9, 9.5f, 0.5f, 2, false}, {11, 15, 0, 0.9f, true}, {16.5f, 17, 0.5f, 3.2f, false}}},
    {"two walls close together", {{10, 10.5f, 0.5f, 2.2f, false}, {13, 13.6f, 0.5f, 2.2f, false}}},
    {"a wall too tall to clear", {{12, 12.5f, 0.5f, 30, false}}},
};

TEST(DrivePlan, WorkedOnAFewFlightsAtATimeItChoosesAsWhenMadeAtOnce) {
    for (const Course& c : kCourses) {
        const CourseAhead w = Ahead(c);
        const Made once = Plan(w, 1L << 40);
        EXPECT_EQ(once.calls, 1) << c.name;
        for (long slice : {1000L, 97L, 1L}) {
            const Made spread = Plan(w, slice);
            EXPECT_GT(spread.calls, 1) << c.name << ", " << slice << " a call";
            EXPECT_EQ(spread.choice.action, once.choice.action) << c.name << ", " << slice << " a call";
            EXPECT_EQ(spread.choice.frame, once.choice.frame) << c.name << ", " << slice << " a call";
            EXPECT_EQ(spread.choice.room, once.choice.room) << c.name << ", " << slice << " a call";
        }
    }
}

TEST(DrivePlan, APressWhoseFrameWentByIsNotChosen) {
    for (const Course& c : kCourses) {
        const CourseAhead w = Ahead(c);
        const PressPlan::Choice once = Plan(w, 1L << 40).choice;
        if (once.action == DriveAutopilot::kNone) continue;
        // Up to the frame chosen, the choice stands; after it, a later press or none.
        const PressPlan::Choice inTime = Plan(w, 1L << 40, once.frame).choice;
        EXPECT_EQ(inTime.frame, once.frame) << c.name;
        EXPECT_EQ(inTime.action, once.action) << c.name;
        const PressPlan::Choice late = Plan(w, 1L << 40, once.frame + 1).choice;
        if (late.action != DriveAutopilot::kNone) {
            EXPECT_GT(late.frame, once.frame) << c.name;
        }
    }
}

}  // namespace
}  // namespace rovanta::driveplan
