#pragma once
// How drive mode's built-in player thinks: a model of the hopper that it flies forward frame by frame
// over the pieces of the course ahead, and the search for the presses that get it through. The
// search can stop after any flight and go on later, and answers as if it had run at once.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/drive/DriveAutopilot.h"
#include "game/drive/HopperController.h"

namespace rovanta::driveplan {
constexpr float kDt = 1.0f / 60.0f;
constexpr int kHorizonFrames = int(DriveAutopilot::kHorizon * 60);
// A threat further off than this is left for a later frame.
constexpr int kActWithinFrames = 66;
// Presses a plan may hold at most (a jump and a double jump, three times).
constexpr int kMaxPresses = 8;
// Frames between the first presses tried at first.
constexpr int kFirstPressGrid = 3;
// Frames the road ahead is left unwatched at most while it is clear.
constexpr int kMaxQuietFrames = 3;
// The extra room kept around every piece, so near misses stay misses.
constexpr float kMargin = 0.12f;
// Jump and dive shapes of the hopper (as it flies them).
constexpr float kJumpHeights = 3.5f, kDoubleJumpHeights = 2.3f, kDropSeconds = 0.3f, kDiveSeconds = 1.0f;
constexpr float kBufferSeconds = 0.2f, kDoubleJumpMinDistance = 0.3f;

inline float OutQuad(float u) { return 1 - (1 - u) * (1 - u); }
inline float InOutQuad(float u) { return u < 0.5f ? 2 * u * u : 1 - (-2 * u + 2) * (-2 * u + 2) / 2; }

struct Piece {
    float x0, x1, y0, y1;
    bool water;
};

enum Segment { kOnRoad, kRise, kFall, kDrop };

// What the autopilot knows of the hopper: enough to fly it forward frame by frame as the game does.
struct Flight {
    float y = 0, road = 0, bodyHeight = 0.8f, halfTime = 0.55f;
    JumpingType type = JumpingTypeNone;
    bool rising = false, diving = false, diveDrop = false;
    float diveLeft = 0, predicted = 0;
    Segment seg = kOnRoad;
    float segT = 0, segDur = 0, segFrom = 0, segTo = 0;

    void StartRise(float to) {
        seg = kRise;
        segT = 0;
        segDur = halfTime;
        segFrom = y;
        segTo = to;
        rising = true;
    }
    void Control(bool up, bool down) {
        diveLeft -= kDt;
        predicted -= kDt;
        if (diveLeft <= 0 && diving) diving = false;
        if (type == JumpingTypeNone && !diveDrop && (up || predicted > 0)) {
            diving = false;
            type = JumpingTypeJump;
            StartRise(road + kJumpHeights * bodyHeight);
            if (up) predicted = kBufferSeconds;
        } else if (up && type == JumpingTypeJump && predicted <= 0 && !diveDrop) {
            diving = false;
            if (std::fabs(y - road) >= kDoubleJumpMinDistance) {
                type = JumpingTypeDoubleJump;
                StartRise(y + kDoubleJumpHeights * bodyHeight);
            }
            predicted = kBufferSeconds;
        } else {
            if (down) {
                diving = true;
                rising = false;
                diveLeft = kDiveSeconds;
                diveDrop = true;
                seg = kDrop;
                segT = 0;
                segDur = kDropSeconds;
                segFrom = y;
                segTo = road;
            }
            if (up) predicted = kBufferSeconds;
        }
        if (type != JumpingTypeNone) diveLeft = kDiveSeconds;
    }
    void Advance() {
        float dt = kDt;
        while (dt > 0 && seg != kOnRoad) {
            const float left = segDur - segT;
            if (dt < left) {
                segT += dt;
                dt = 0;
                break;
            }
            dt -= left;
            if (seg == kRise) {
                seg = kFall;
                segT = 0;
                segDur = halfTime;
                segFrom = segTo;
                segTo = road;
                rising = false;
            } else {
                if (seg == kFall) rising = false;
                if (seg == kDrop) diveDrop = false;
                seg = kOnRoad;
                type = JumpingTypeNone;
                y = road;
            }
        }
        if (seg == kOnRoad) return;
        const float u = segDur > 0 ? segT / segDur : 1;
        const float e = seg == kFall ? InOutQuad(u) : OutQuad(u);
        y = segFrom + (segTo - segFrom) * e;
    }
};

// What the autopilot sees of the course: the pieces ahead (at most kMaxPieces, nearest first), where
// the hopper stands, the scroll speed, the seconds of Defence left, and for each piece the frames in
// which it can be beside the hopper at all (the course moves at one speed), and for each frame the
// pieces beside it then; outside those frames a piece is not looked at.
constexpr size_t kMaxPieces = 64;
struct CourseAhead {
    std::array<Piece, kMaxPieces> pieces;
    std::array<int, kMaxPieces> from, to;
    size_t count = 0;
    float hopperX = 0, speed = 0, defenceLeft = 0;
    // The hopper's box: its extent left and right of hopperX, below and above its y.
    float left = 0, right = 0, below = 0, above = 0;

    bool Overlaps(size_t i, float shift, float y) const {
        const Piece& p = pieces[i];
        return p.x1 - shift + kMargin > hopperX - left && p.x0 - shift - kMargin < hopperX + right &&
               p.y1 + kMargin > y - below && p.y0 - kMargin < y + above;
    }
    void FindFrames(int horizon) {
        const float perFrame = speed * kDt;
        besideIn.fill(0);
        for (size_t i = 0; i < count; ++i) {
            const Piece& p = pieces[i];
            if (perFrame > 0) {
                from[i] = int(std::floor((p.x0 - kMargin - hopperX - right) / perFrame)) - 2;
                to[i] = int(std::ceil((p.x1 + kMargin - hopperX + left) / perFrame)) + 1;
            } else {
                from[i] = 0;
                to[i] = horizon;
            }
            for (int k = std::max(0, from[i]); k <= std::min(to[i], kHorizonFrames); ++k)
                besideIn[size_t(k)] |= uint64_t(1) << i;
        }
    }
    /// The pieces that can be beside the hopper in frame `k`, one bit each.
    uint64_t Beside(int k) const {
        if (k >= 0 && k <= kHorizonFrames) return besideIn[size_t(k)];
        uint64_t bits = 0;
        for (size_t i = 0; i < count; ++i)
            if (k >= from[i] && k <= to[i]) bits |= uint64_t(1) << i;
        return bits;
    }
    std::array<uint64_t, kHorizonFrames + 1> besideIn{};
};

// Whether a press changes where the hopper goes: a press up that could only arm the jump buffer, or
// a press down that could only hold a dive that runs already, is never tried (a later press does
// the same).
bool Useful(const Flight& f, bool up);

// One moment of a flight through the course: the hopper, the pieces it touches, the frame it is at.
struct Moment {
    Flight f;
    uint64_t touching = 0;
    int frame = 0;
};

// Flies `m` one frame on with the given presses; false when the hopper meets a piece that ends the
// run. Only a new contact counts, as in the game: water first touched while rising stays safe.
bool Fly(Moment& m, const CourseAhead& w, bool up, bool down, bool* hitWater = nullptr);

// Flies `m` on without a press until the horizon or a crash, keeping each moment before its frame
// in `path`; true when it gets through. `hitWater` tells whether the crash is into water.
bool Coast(Moment m, const CourseAhead& w, int horizon, std::vector<Moment>& path, bool* hitWater = nullptr);

// Whether a press is worth trying against what the hopper would crash into: a dive on the road does
// nothing against a wall (in the air it drops the hopper sooner, which can be what is needed).
bool WorthTrying(const Flight& f, bool up, bool hitWater);

// Whether at most `presses` presses from a moment on get the hopper through to the horizon: a
// depth-first search over the frames at which to press up or down, latest first (the nearest threat
// is met first), each branch flown frame by frame. Moments from which nothing gets through are
// remembered with the presses they were given, so two ways to the same moment cost one flight. A
// budget of flown frames bounds the search; past it every open branch counts as failing. The search
// keeps its branches on a stack of its own, so it can stop after any flight and go on later: a long
// one is spread over frames and answers exactly as if it had run at once.
class Search {
public:
    /// The most frames a whole plan flies in its searches.
    static constexpr long kStepBudget = 1200000;

    Search(const CourseAhead& w, int horizon, int minGap) : w_(w), horizon_(horizon), minGap_(minGap) {}

    /// Asks it about `start`: no press before frame `earliest`, at most `presses` of them.
    void Begin(const Moment& start, int earliest, int presses) {
        size_ = 0;
        Push(start, earliest, presses);
    }
    /// Works on the question until it is answered (true) or `flights` frames have been flown (false:
    /// call again). The frames flown are taken off `flights`.
    bool Continue(long& flights);
    /// The answer once Continue returned true: whether the hopper gets through.
    bool through() const { return through_; }
    /// Frames flown in every question so far.
    long steps() const { return steps_; }

private:
    static constexpr size_t kMaxDepth = 10;
    // Frames between the press frames tried after the first press.
    static constexpr int kGrid = 3;

    // One open branch: where it starts, what it may still press, and the next press it tries.
    struct Branch {
        Moment start;
        int earliest = 0, presses = 0;
        bool entered = false, hitWater = false;
        uint64_t key = 0;
        int first = 0, next = 0;  // press frames still to try: next down to first
        bool nextUp = true;
    };

    void Push(const Moment& start, int earliest, int presses) {
        Branch& b = stack_[size_++];
        b = Branch{};
        b.start = start;
        b.earliest = earliest;
        b.presses = presses;
    }
    // Closes the top branch; when it got through, so does every branch below it.
    void Close(bool through) {
        size_ = through ? 0 : size_ - 1;
        if (size_ == 0) through_ = through;
    }

    static uint64_t Key(const Moment& m, int earliest) {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        auto q = [](float v) { return uint64_t(int64_t(std::lround(v * 1000))); };
        const Flight& f = m.f;
        mix(uint64_t(m.frame));
        mix(uint64_t(std::max(0, earliest - m.frame)));
        mix(m.touching);
        mix(uint64_t(f.type) | uint64_t(f.seg) << 4 | uint64_t(f.rising) << 8 | uint64_t(f.diving) << 9 |
            uint64_t(f.diveDrop) << 10);
        for (float v :
             {f.y, f.segT, f.segDur, f.segFrom, f.segTo, std::max(f.diveLeft, -1.0f), std::max(f.predicted, -1.0f)})
            mix(q(v));
        return h;
    }

    const CourseAhead& w_;
    int horizon_, minGap_;
    long steps_ = 0;
    bool through_ = false;
    std::unordered_map<uint64_t, int> dead_;
    std::array<Branch, kMaxDepth + 1> stack_;
    size_t size_ = 0;
    std::array<std::vector<Moment>, kMaxDepth> paths_;
};

// A plan for the next press, made from one look at the course and the hopper: for each frame up to
// the crash, up or down, whether some presses after it get through. Of those that do, the one
// furthest from a failing neighbour wins (the most room for error); up before down, sooner before
// later. The fewest presses that get through are looked for first: no press is made that the course
// does not call for. The frames are tried a few apart, then next to those that get through. Like
// its search, it can stop after any flight and go on later.
class PressPlan {
public:
    struct Choice {
        DriveAutopilot::Action action;
        int frame, room, reach;
    };

    /// `path`: the hopper flown on from the look without a press, up to the crash; `firstFrame`: the
    /// first frame a press may reach the hopper at.
    PressPlan(const CourseAhead& w, std::vector<Moment> path, bool hitWater, int firstFrame, int minGap)
        : w_(w),
          path_(std::move(path)),
          hitWater_(hitWater),
          first_(firstFrame),
          crash_(int(path_.size()) - 1),
          search_(w_, kHorizonFrames, minGap),
          minGap_(minGap) {
        StartRow();
    }
    PressPlan(const PressPlan&) = delete;
    PressPlan& operator=(const PressPlan&) = delete;

    /// Works on the plan until it is made (true) or `flights` frames have been flown (false: call
    /// again). The frames flown are taken off `flights`.
    bool Continue(long& flights);
    /// The press chosen once the plan is made, of those at frame `soonest` or later (counted from the
    /// look, as the frame of the choice is); kNone: none.
    Choice choice(int soonest) const;

private:
    enum Stage { kSpaced, kNeighbours, kMade };

    int Row() const { return action_ == DriveAutopilot::kUp ? 0 : 1; }
    // The first presses of one kind and count are tried afresh.
    void StartRow() {
        tried_.assign(size_t(crash_ + 1), 0);
        rows_[size_t(Row())].assign(size_t(crash_ + 1), 0);
        stage_ = kSpaced;
        next_ = crash_;
        around_ = -1;
    }
    // Tries the first press at frame `j`: its search is begun, unless it was tried or does nothing.
    void Try(int j);
    // What the search of the press being tried answered.
    void Settle(long& flights);
    // Moves on to the other kind of press, or to one press more when neither got through.
    void EndRow();
    // Of the first presses of this count that get through from frame `first` on, the one with the
    // most room; kNone when none does.
    Choice Best(int first) const;

    CourseAhead w_;
    std::vector<Moment> path_;
    bool hitWater_;
    int first_, crash_;
    Search search_;
    int minGap_;
    int presses_ = 1;
    DriveAutopilot::Action action_ = DriveAutopilot::kUp;
    Stage stage_ = kSpaced;
    int next_ = 0;                     // the next frame to try (or to try around)
    int around_ = -1, aroundEnd_ = 0;  // the neighbours of a frame that got through, while tried
    bool open_ = false;                // a search is open for the press at openFrame_
    int openFrame_ = 0;
    Moment openMoment_;
    std::vector<char> tried_;
    std::array<std::vector<char>, 2> rows_;  // for each frame, whether a press up / down there gets through
    std::vector<Moment> after_;
    Choice longest_{DriveAutopilot::kNone, 0, -1, -1};
};

}  // namespace rovanta::driveplan
