#include "game/drive/DriveAutopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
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
// budget of flown frames bounds the search; past it every open branch counts as failing.
class Search {
public:
    Search(const CourseAhead& w, int horizon, int minGap) : w_(w), horizon_(horizon), minGap_(minGap) {}

    bool Through(const Moment& start, int earliest, int presses, size_t depth = 0) {
        if (steps_ > kStepBudget || depth >= kMaxDepth) return false;
        std::vector<Moment>& path = paths_[depth];
        bool hitWater = false;
        const bool through = Coast(start, w_, horizon_, path, &hitWater);
        steps_ += long(path.size());
        if (through) return true;
        if (presses <= 0) return false;
        const uint64_t key = Key(start, earliest);
        if (auto it = dead_.find(key); it != dead_.end() && it->second >= presses) return false;
        // A press after the frame of the crash comes too late; one long before it is not needed.
        const int crash = start.frame + int(path.size()) - 1;
        const int first = std::max({earliest, start.frame, crash - kActWithinFrames});
        for (int j = crash; j >= first; j -= kGrid)
            for (bool up : {true, false}) {
                Moment m = paths_[depth][size_t(j - start.frame)];
                if (!WorthTrying(m.f, up, hitWater)) continue;
                ++steps_;
                if (Fly(m, w_, up, !up) && Through(m, j + minGap_, presses - 1, depth + 1)) return true;
            }
        if (steps_ <= kStepBudget) dead_[key] = std::max(dead_[key], presses);
        return false;
    }

private:
    static constexpr long kStepBudget = 1200000;
    static constexpr size_t kMaxDepth = 10;
    // Frames between the press frames tried after the first press.
    static constexpr int kGrid = 3;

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
    std::unordered_map<uint64_t, int> dead_;
    std::array<std::vector<Moment>, kMaxDepth> paths_;
};

}  // namespace

DriveAutopilot::DriveAutopilot(bool slips)
    : slips_(uint32_t(rv::random::LastSeed() * 2654435761u + 97)), slipsAtAll_(slips) {}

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

    if (panels_.Walk(world, [this] { plan_.clear(); })) return;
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
    // While the road ahead was clear by a wide margin, it is looked at again only every few frames:
    // what is ahead comes closer by one frame a frame, and new pieces appear far off on the right.
    if (quietFrames_ > 0) {
        --quietFrames_;
        return;
    }
    Plan(*driver, *hopper);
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

void DriveAutopilot::Plan(const DriveGameController& driver, const HopperController& hopper) {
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

    // --- The first press: for each frame up to the crash, up or down, and whether some presses
    // after it get through. Of those that do, the one furthest from a failing neighbour wins (the
    // most room for error); up before down, sooner before later. ---
    const int crash = int(path.size()) - 1;
    Search search(w, kHorizonFrames, minGap);
    struct Choice {
        Action action;
        int frame, room, reach;
    };
    Choice best{kNone, 0, -1, -1}, longest{kNone, 0, -1, -1};
    std::vector<Moment> after;
    // The fewest presses that get through are looked for first: no press is made that the course
    // does not call for. The frames are tried a few apart, then next to those that get through.
    std::vector<char> tried, through;
    auto tryPress = [&](Action a, int j, int presses) {
        if (tried[size_t(j)]) return;
        tried[size_t(j)] = 1;
        Moment m = path[size_t(j)];
        if (!WorthTrying(m.f, a == kUp, hitWater) || !Fly(m, w, a == kUp, a == kDown)) return;
        through[size_t(j)] = search.Through(m, j + minGap, presses - 1);
        if (!through[size_t(j)] && presses == 1) {
            // The press that keeps the hopper going longest, should nothing get through.
            Coast(m, w, kHorizonFrames, after);
            if (int(after.size()) + j > longest.reach) longest = {a, j, 0, int(after.size()) + j};
        }
    };
    for (int presses = 1; presses <= kMaxPresses && best.room < 0; ++presses)
        for (Action a : {kUp, kDown}) {
            tried.assign(size_t(crash + 1), 0);
            through.assign(size_t(crash + 1), 0);
            for (int j = crash; j >= latency; j -= kFirstPressGrid) tryPress(a, j, presses);
            for (int j = latency; j <= crash; ++j)
                if (through[size_t(j)] && tried[size_t(j)] == 1)
                    for (int k = std::max(latency, j - kFirstPressGrid + 1);
                         k <= std::min(crash, j + kFirstPressGrid - 1); ++k)
                        tryPress(a, k, presses);
            for (int j = latency; j <= crash; ++j) {
                if (!through[size_t(j)]) continue;
                int lo = j, hi = j;
                while (lo > latency && through[size_t(lo - 1)]) --lo;
                while (hi < crash && through[size_t(hi + 1)]) ++hi;
                // A run that reaches the present frame could have begun earlier: its room is what is left.
                const int room = lo == latency ? hi - j : std::min(j - lo, hi - j);
                if (room > best.room) best = {a, j, room, 0};
            }
        }
    const Choice& c = best.room >= 0 ? best : longest;
    if (c.action != kNone) plan_.push_back({c.frame - latency, c.action});
}

}  // namespace rovanta
