#include "game/drive/DriveAutopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "game/core/Tags.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveGameController.h"
#include "game/drive/HopperController.h"

namespace rovanta {

namespace {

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

float OutQuad(float u) { return 1 - (1 - u) * (1 - u); }
float InOutQuad(float u) { return u < 0.5f ? 2 * u * u : 1 - (-2 * u + 2) * (-2 * u + 2) / 2; }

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
// which it can be beside the hopper at all (the course moves at one speed); outside them it is not
// looked at.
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
        for (size_t i = 0; i < count; ++i) {
            const Piece& p = pieces[i];
            if (perFrame > 0) {
                from[i] = int(std::floor((p.x0 - kMargin - hopperX - right) / perFrame)) - 2;
                to[i] = int(std::ceil((p.x1 + kMargin - hopperX + left) / perFrame)) + 1;
            } else {
                from[i] = 0;
                to[i] = horizon;
            }
        }
    }
};

// Whether a press changes where the hopper goes: a press up that could only arm the jump buffer, or
// a press down that could only hold a dive that runs already, is never tried (a later press does
// the same).
bool Useful(const Flight& f, bool up) {
    if (f.diveDrop) return false;
    if (!up) return !(f.diving && f.type == JumpingTypeNone);
    if (f.type == JumpingTypeNone) return true;
    return f.type == JumpingTypeJump && f.predicted - kDt <= 0 && std::fabs(f.y - f.road) >= kDoubleJumpMinDistance;
}

// One moment of a flight through the course: the hopper, the pieces it touches, the frame it is at.
struct Moment {
    Flight f;
    uint64_t touching = 0;
    int frame = 0;
};

// Flies `m` one frame on with the given presses; false when the hopper meets a piece that ends the
// run. Only a new contact counts, as in the game: water first touched while rising stays safe.
bool Fly(Moment& m, const CourseAhead& w, bool up, bool down, bool* hitWater = nullptr) {
    m.f.Control(up, down);
    m.f.Advance();
    const int k = m.frame++;
    const float shift = w.speed * kDt * float(k + 1);
    const bool shielded = w.defenceLeft > kDt * float(k + 1) + 0.2f;
    for (size_t i = 0; i < w.count; ++i) {
        const uint64_t bit = uint64_t(1) << i;
        if (k < w.from[i] || k > w.to[i]) {
            m.touching &= ~bit;
            continue;
        }
        const bool now = w.Overlaps(i, shift, m.f.y);
        if (now && !(m.touching & bit)) {
            if (hitWater) *hitWater = w.pieces[i].water;
            if (w.pieces[i].water) {
                if (!m.f.diving && !m.f.rising && !shielded) return false;
                m.f.diveLeft = kDiveSeconds;
            } else if (!shielded) {
                return false;
            }
        }
        m.touching = now ? m.touching | bit : m.touching & ~bit;
    }
    return true;
}

// Flies `m` on without a press until the horizon or a crash, keeping each moment before its frame
// in `path`; true when it gets through. `hitWater` tells whether the crash is into water.
bool Coast(Moment m, const CourseAhead& w, int horizon, std::vector<Moment>& path, bool* hitWater = nullptr) {
    path.clear();
    while (m.frame < horizon) {
        path.push_back(m);
        if (!Fly(m, w, false, false, hitWater)) return false;
    }
    return true;
}

// Whether a press is worth trying against what the hopper would crash into: a dive on the road does
// nothing against a wall (in the air it drops the hopper sooner, which can be what is needed).
bool WorthTrying(const Flight& f, bool up, bool hitWater) {
    return Useful(f, up) && (up || hitWater || f.type != JumpingTypeNone);
}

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

bool Search::Continue(long& flights) {
    while (size_ > 0) {
        if (flights <= 0) return false;
        const size_t depth = size_ - 1;
        Branch& b = stack_[depth];
        std::vector<Moment>& path = paths_[std::min(depth, kMaxDepth - 1)];
        if (!b.entered) {
            b.entered = true;
            if (steps_ > kStepBudget || depth >= kMaxDepth) {
                Close(false);
                continue;
            }
            const bool through = Coast(b.start, w_, horizon_, path, &b.hitWater);
            steps_ += long(path.size());
            flights -= long(path.size());
            if (through || b.presses <= 0) {
                Close(through);
                continue;
            }
            b.key = Key(b.start, b.earliest);
            if (auto it = dead_.find(b.key); it != dead_.end() && it->second >= b.presses) {
                Close(false);
                continue;
            }
            // A press after the frame of the crash comes too late; one long before it is not needed.
            const int crash = b.start.frame + int(path.size()) - 1;
            b.first = std::max({b.earliest, b.start.frame, crash - kActWithinFrames});
            b.next = crash;
        }
        // The next press from this branch that leaves the hopper flying opens a branch above it.
        bool opened = false;
        while (!opened && b.next >= b.first) {
            const int j = b.next;
            const bool up = b.nextUp;
            b.nextUp = !up;
            if (!up) b.next -= kGrid;
            Moment m = path[size_t(j - b.start.frame)];
            if (!WorthTrying(m.f, up, b.hitWater)) continue;
            ++steps_;
            --flights;
            if (Fly(m, w_, up, !up)) {
                Push(m, j + minGap_, b.presses - 1);
                opened = true;
            }
        }
        if (opened) continue;
        if (steps_ <= kStepBudget) dead_[b.key] = std::max(dead_[b.key], b.presses);
        Close(false);
    }
    return true;
}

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

void PressPlan::Try(int j) {
    if (tried_[size_t(j)]) return;
    tried_[size_t(j)] = 1;
    Moment m = path_[size_t(j)];
    const bool up = action_ == DriveAutopilot::kUp;
    if (!WorthTrying(m.f, up, hitWater_) || !Fly(m, w_, up, !up)) return;
    search_.Begin(m, j + minGap_, presses_ - 1);
    open_ = true;
    openFrame_ = j;
    openMoment_ = m;
}

void PressPlan::Settle(long& flights) {
    open_ = false;
    const int j = openFrame_;
    rows_[size_t(Row())][size_t(j)] = search_.through();
    if (!search_.through() && presses_ == 1) {
        // The press that keeps the hopper going longest, should nothing get through.
        Coast(openMoment_, w_, kHorizonFrames, after_);
        flights -= long(after_.size());
        if (int(after_.size()) + j > longest_.reach) longest_ = {action_, j, 0, int(after_.size()) + j};
    }
}

void PressPlan::EndRow() {
    if (action_ == DriveAutopilot::kUp) {
        action_ = DriveAutopilot::kDown;
        StartRow();
        return;
    }
    action_ = DriveAutopilot::kUp;
    if (Best(first_).action != DriveAutopilot::kNone || ++presses_ > kMaxPresses)
        stage_ = kMade;
    else
        StartRow();
}

PressPlan::Choice PressPlan::Best(int first) const {
    Choice best{DriveAutopilot::kNone, 0, -1, -1};
    for (DriveAutopilot::Action a : {DriveAutopilot::kUp, DriveAutopilot::kDown}) {
        const std::vector<char>& through = rows_[a == DriveAutopilot::kUp ? 0 : 1];
        if (through.empty()) continue;
        for (int j = std::max(first, 0); j <= crash_; ++j) {
            if (!through[size_t(j)]) continue;
            int lo = j, hi = j;
            while (lo > first && through[size_t(lo - 1)]) --lo;
            while (hi < crash_ && through[size_t(hi + 1)]) ++hi;
            // A run that reaches the first frame could have begun earlier: its room is what is left.
            const int room = lo == first ? hi - j : std::min(j - lo, hi - j);
            if (room > best.room) best = {a, j, room, 0};
        }
    }
    return best;
}

PressPlan::Choice PressPlan::choice(int soonest) const {
    // A press whose frame went by while the plan was made is no choice any more: the best of those
    // left, with the room they have now.
    if (const Choice best = Best(first_); best.action != DriveAutopilot::kNone && best.frame >= soonest) return best;
    if (const Choice best = Best(std::max(first_, soonest)); best.action != DriveAutopilot::kNone) return best;
    if (longest_.action != DriveAutopilot::kNone && longest_.frame >= soonest) return longest_;
    return {DriveAutopilot::kNone, 0, -1, -1};
}

bool PressPlan::Continue(long& flights) {
    while (stage_ != kMade || open_) {
        if (open_) {
            if (!search_.Continue(flights)) return false;
            Settle(flights);
            continue;
        }
        if (flights <= 0) return false;
        if (stage_ == kSpaced) {
            if (next_ >= first_) {
                next_ -= kFirstPressGrid;
                Try(next_ + kFirstPressGrid);
                continue;
            }
            stage_ = kNeighbours;
            next_ = first_;
        } else if (around_ >= 0) {
            // The neighbours of a frame that gets through, a few frames either side.
            if (around_ <= aroundEnd_) {
                Try(around_++);
                continue;
            }
            around_ = -1;
            ++next_;
        } else if (next_ > crash_) {
            EndRow();
        } else if (rows_[size_t(Row())][size_t(next_)] && tried_[size_t(next_)] == 1) {
            around_ = std::max(first_, next_ - kFirstPressGrid + 1);
            aroundEnd_ = std::min(crash_, next_ + kFirstPressGrid - 1);
        } else {
            ++next_;
        }
    }
    return true;
}

}  // namespace

// A plan in the making, with the frame of the look it was begun at.
struct DriveAutopilot::Planning {
    template <class... Args>
    explicit Planning(Args&&... args) : plan(std::forward<Args>(args)...) {}
    PressPlan plan;
    long lookFrame = 0;
    int latency = 0, crash = 0;
};

DriveAutopilot::DriveAutopilot(bool slips, long flightsPerFrame)
    : slips_(uint32_t(rv::random::LastSeed() * 2654435761u + 97)),
      slipsAtAll_(slips),
      flightsPerFrame_(std::max(1L, flightsPerFrame)) {}

DriveAutopilot::~DriveAutopilot() = default;

void DriveAutopilot::Act(Action a) {
    ++presses_;
    if (rv::Input::IsMobilePlatform()) {
        swipeStage_ = 1;
        swipeAction_ = a;
        return;
    }
    rv::Input::KeyDown(a == kUp ? rv::Key::Up : rv::Key::Down);
    keyHeld_ = true;
}

void DriveAutopilot::BeforeFrame(rv::World& world) {
    ++frameNow_;
    panels_.BeginFrame();
    // Keys go back up the frame after they went down; a swipe is a finger down, one fast step, a lift.
    if (keyHeld_) {
        rv::Input::KeyUp(rv::Key::Up);
        rv::Input::KeyUp(rv::Key::Down);
        keyHeld_ = false;
    }
    if (swipeStage_ > 0) {
        const rv::Vec2 start{640, 360};
        const rv::Vec2 end{640, swipeAction_ == kUp ? 440.0f : 280.0f};
        if (swipeStage_ == 1) {
            rv::Input::FingerDown(0, start);
            swipeStage_ = 2;
        } else if (swipeStage_ == 2) {
            rv::Input::FingerMove(0, end);
            swipeStage_ = 3;
        } else {
            rv::Input::FingerUp(0, end);
            swipeStage_ = 0;
        }
    }

    if (!driver_) driver_ = world.FindComponent<DriveGameController>();
    if (!hopper_) hopper_ = world.FindComponent<HopperController>();
    const DriveGameController* driver = driver_.Get();
    const HopperController* hopper = hopper_.Get();
    if (!driver || !hopper) return;

    if (panels_.Walk(world, [this] {
            plan_.clear();
            planning_.reset();
        }))
        return;
    if (swipeStage_ > 0) return;  // one swipe at a time

    // A new run: the score it plays flawlessly up to is drawn again.
    const int score = driver->CurrentScore();
    if (score < lastScore_ || steadyUntilScore_ < 0) {
        steadyUntilScore_ = runsSeen_++ == 0
                                ? std::uniform_int_distribution<int>(kFirstSteadyScoreMin, kFirstSteadyScoreMax)(slips_)
                                : std::uniform_int_distribution<int>(kSteadyScoreMin, kSteadyScoreMax)(slips_);
        distractedFrames_ = 0;
    }
    lastScore_ = score;
    if (distractedFrames_ > 0) {
        --distractedFrames_;
        return;
    }

    if (!plan_.empty()) {
        for (Step& s : plan_) --s.frame;
        if (plan_.front().frame <= 0) {
            Act(plan_.front().action);
            plan_.erase(plan_.begin());
        }
        return;
    }
    if (!planning_) {
        // While the road ahead was clear by a wide margin, it is looked at again only every few
        // frames: what is ahead comes closer by one frame a frame, and new pieces appear far off on
        // the right.
        if (quietFrames_ > 0) {
            --quietFrames_;
            return;
        }
        Look(*driver, *hopper);
        if (!planning_) return;
    }
    if (!WorkOnPlan()) return;
    // Past its steady score it slips now and then, as a player tires: a press comes late, or it
    // looks away from the road for a moment.
    if (slipsAtAll_ && !plan_.empty() && score >= steadyUntilScore_ &&
        std::uniform_real_distribution<float>(0, 1)(slips_) < kSlipChance) {
        if (std::uniform_int_distribution<int>(0, 1)(slips_) == 0) {
            const int late = std::uniform_int_distribution<int>(kLateFramesMin, kLateFramesMax)(slips_);
            for (Step& s : plan_) s.frame += late;
        } else {
            plan_.clear();
            distractedFrames_ = std::uniform_int_distribution<int>(kLookAwayFramesMin, kLookAwayFramesMax)(slips_);
        }
        ++slipsMade_;
    }
    if (!plan_.empty() && plan_.front().frame <= 0) {
        Act(plan_.front().action);
        plan_.erase(plan_.begin());
    }
}

bool DriveAutopilot::WorkOnPlan() {
    Planning& p = *planning_;
    // The soonest frame, counted from the look, that a press begun now reaches the hopper in.
    const int soonest = int(frameNow_ - p.lookFrame) + p.latency;
    if (soonest > p.crash) {
        // Every press it could make comes too late now: the road is looked at afresh.
        planning_.reset();
        return false;
    }
    long flights = flightsPerFrame_;
    const bool made = p.plan.Continue(flights);
    mostFlightsInAFrame_ = std::max(mostFlightsInAFrame_, flightsPerFrame_ - flights);
    if (!made) {
        ++framesPlanningLeftOver_;
        return false;
    }
    const PressPlan::Choice c = p.plan.choice(soonest);
    if (c.action != kNone) plan_.push_back({c.frame - soonest, c.action});
    planning_.reset();
    return true;
}

void DriveAutopilot::Look(const DriveGameController& driver, const HopperController& hopper) {
    // --- The hopper as it is now ---
    Flight f;
    f.road = hopper.GetStartPosition().y;
    f.bodyHeight = hopper.GetHopperSize().y;
    f.y = hopper.gameObject().transform().position().y;
    f.type = hopper.jumpingType;
    f.rising = hopper.jumpingUp;
    f.diving = hopper.isDiving;
    f.diveDrop = hopper.isDivingJumpDown;
    f.diveLeft = hopper.divingTimeleft;
    f.predicted = hopper.currentJumpPredicted;
    f.halfTime = DriveGameController::currentJumpingSpeed;
    const rv::Sequence& seq = hopper.currentJumpingSequence;
    if (f.diveDrop) {
        // The drop's own timing is not kept; take it as just begun from where the hopper is.
        f.seg = kDrop;
        f.segT = 0;
        f.segDur = kDropSeconds * std::min(1.0f, std::fabs(f.y - f.road) / 0.5f + 0.05f);
        f.segFrom = f.y;
        f.segTo = f.road;
    } else if (f.type != JumpingTypeNone && seq.IsActive()) {
        const float half = seq.Duration() / 2;
        const float e = seq.Elapsed();
        f.halfTime = half;
        if (e < half) {
            const float q = OutQuad(e / half);
            const float top = hopper.jumpDestination.y;
            f.seg = kRise;
            f.segT = e;
            f.segDur = half;
            f.segTo = top;
            f.segFrom = q < 1 ? (f.y - top * q) / (1 - q) : f.y;
        } else {
            f.seg = kFall;
            f.segT = e - half;
            f.segDur = half;
            f.segFrom = hopper.jumpDestination.y;
            f.segTo = f.road;
        }
    }

    // --- The course ahead ---
    CourseAhead w;
    w.hopperX = hopper.gameObject().transform().position().x;
    w.speed = DriveGameController::currentHopperSpeed;
    w.defenceLeft = Utilities::currentHopperState == HopperStateDefence ? Utilities::lastPerkTimeDurationRemain : 0;
    if (const auto* box = hopper.gameObject().GetComponent<rv::BoxCollider2D>()) {
        w.left = box->size().x / 2 - box->offset().x;
        w.right = box->size().x / 2 + box->offset().x;
        w.below = box->size().y / 2 - box->offset().y;
        w.above = box->size().y / 2 + box->offset().y;
    }
    const float reach = w.hopperX + w.right + w.speed * kHorizon + 1;
    for (const auto& h : driver.obstacles) {
        const rv::GameObject* go = h.Get();
        if (!go || go->tag() == Tags::kGround) continue;
        const auto* box = go->GetComponent<rv::BoxCollider2D>();
        if (!box) continue;
        const rv::Vec3 p = go->transform().position();
        Piece piece{p.x + box->offset().x - box->size().x / 2, p.x + box->offset().x + box->size().x / 2,
                    p.y + box->offset().y - box->size().y / 2, p.y + box->offset().y + box->size().y / 2,
                    go->tag() == Tags::kWater};
        if (piece.x1 < w.hopperX - w.left - 1 || piece.x0 > reach) continue;
        w.pieces[w.count++] = piece;
        if (w.count >= kMaxPieces) break;
    }
    w.FindFrames(kHorizonFrames);
    Moment now{f, 0, 0};
    for (size_t i = 0; i < w.count; ++i)
        if (w.Overlaps(i, 0, f.y)) now.touching |= uint64_t(1) << i;

    // A swipe on the phone reaches the hopper two frames after it is begun, and takes three.
    const bool phone = rv::Input::IsMobilePlatform();
    const int latency = phone ? 2 : 0;
    const int minGap = phone ? 3 : 1;
    std::vector<Moment> path;
    bool hitWater = false;
    if (Coast(now, w, kHorizonFrames, path, &hitWater) || int(path.size()) > kActWithinFrames) {
        // Nothing to do; with room to spare, skip a few looks (fewer near a threat or in the air).
        const bool steady = f.type == JumpingTypeNone && !f.diveDrop;
        const int idle = int(path.size());
        quietFrames_ = steady ? std::min(kMaxQuietFrames, (idle - kActWithinFrames) / 2) : 0;
        return;
    }
    const int crash = int(path.size()) - 1;
    planning_ = std::make_unique<Planning>(w, std::move(path), hitWater, latency, minGap);
    planning_->lookFrame = frameNow_;
    planning_->latency = latency;
    planning_->crash = crash;
}

}  // namespace rovanta
