#include "game/drive/DriveAutopilot.h"

#include <algorithm>
#include <array>
#include <cmath>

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
// Frames on the road after a plan's last press that it must still survive.
constexpr int kSettleFrames = 30;
// Frames a threat takes to pass under the hopper, at most.
constexpr int kThreatPassFrames = 30;
// Frames the road ahead is left unwatched at most while it is clear.
constexpr int kMaxQuietFrames = 3;
// The hopper's box around its centre (as the scene gives it), and the extra room kept around
// every piece so near misses stay misses.
constexpr float kHalfWidth = 0.55f, kBelow = 0.4f, kAbove = 0.3f;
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
// the hopper stands, the scroll speed and the seconds of Defence left.
constexpr size_t kMaxPieces = 64;
struct CourseAhead {
    std::array<Piece, kMaxPieces> pieces;
    size_t count = 0;
    float hopperX = 0, speed = 0, defenceLeft = 0;
};

// Flies `f` forward with the key presses of `plan` (frames from now); returns the frames survived
// (the horizon when the plan gets through).
int Survive(Flight f, const CourseAhead& w, const DriveAutopilot::Step* plan, int steps, int latency,
            int watchUntil = 0) {
    const size_t n = w.count;
    std::array<bool, kMaxPieces> touching{};
    auto overlaps = [&](const Piece& p, float shift) {
        return p.x1 - shift + kMargin > w.hopperX - kHalfWidth && p.x0 - shift - kMargin < w.hopperX + kHalfWidth &&
               p.y1 + kMargin > f.y - kBelow && p.y0 - kMargin < f.y + kAbove;
    };
    // The frames in which each piece can be beside the hopper at all (the course moves at one speed);
    // outside them it is not looked at.
    std::array<int, kMaxPieces> from{}, to{};
    const float perFrame = w.speed * kDt;
    for (size_t i = 0; i < n && i < touching.size(); ++i) {
        touching[i] = overlaps(w.pieces[i], 0);
        const Piece& p = w.pieces[i];
        if (perFrame > 0) {
            from[i] = int(std::floor((p.x0 - kMargin - w.hopperX - kHalfWidth) / perFrame)) - 2;
            to[i] = int(std::ceil((p.x1 + kMargin - w.hopperX + kHalfWidth) / perFrame)) + 1;
        } else {
            from[i] = 0;
            to[i] = kHorizonFrames;
        }
    }
    // A plan is judged until the hopper has been back on the road for a while after its last press
    // and past `watchUntil` (the threat that called for a plan); what comes later is the next
    // plan's business. With no presses the whole horizon is watched.
    int lastPress = -1;
    for (int s = 0; s < steps; ++s) lastPress = std::max(lastPress, plan[s].frame + latency);
    int onRoad = 0;
    for (int k = 0; k < kHorizonFrames; ++k) {
        bool up = false, down = false;
        for (int s = 0; s < steps; ++s)
            if (plan[s].frame + latency == k) (plan[s].action == DriveAutopilot::kUp ? up : down) = true;
        f.Control(up, down);
        f.Advance();
        const float shift = w.speed * kDt * float(k + 1);
        const bool shielded = w.defenceLeft > kDt * float(k + 1) + 0.2f;
        for (size_t i = 0; i < n && i < touching.size(); ++i) {
            if (k < from[i] || k > to[i]) {
                touching[i] = false;
                continue;
            }
            const bool now = overlaps(w.pieces[i], shift);
            if (now && !touching[i]) {
                if (w.pieces[i].water) {
                    if (!f.diving && !f.rising && !shielded) return k;
                    f.diveLeft = kDiveSeconds;
                } else if (!shielded) {
                    return k;
                }
            }
            touching[i] = now;
        }
        if (steps > 0 && k > lastPress && k > watchUntil && f.seg == kOnRoad && !f.diveDrop) {
            if (++onRoad > kSettleFrames) return kHorizonFrames;
        } else {
            onRoad = 0;
        }
    }
    return kHorizonFrames;
}

}  // namespace

DriveAutopilot::DriveAutopilot() : slips_(uint32_t(rv::random::LastSeed() * 2654435761u + 97)) {}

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
    if (!plan_.empty() && score >= steadyUntilScore_ &&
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
    const float reach = w.hopperX + kHalfWidth + w.speed * kHorizon + 1;
    for (const auto& h : driver.obstacles) {
        const rv::GameObject* go = h.Get();
        if (!go || go->tag() == Tags::kGround) continue;
        const auto* box = go->GetComponent<rv::BoxCollider2D>();
        if (!box) continue;
        const rv::Vec3 p = go->transform().position();
        Piece piece{p.x + box->offset().x - box->size().x / 2, p.x + box->offset().x + box->size().x / 2,
                    p.y + box->offset().y - box->size().y / 2, p.y + box->offset().y + box->size().y / 2,
                    go->tag() == Tags::kWater};
        if (piece.x1 < w.hopperX - kHalfWidth - 1 || piece.x0 > reach) continue;
        w.pieces[w.count++] = piece;
        if (w.count >= kMaxPieces) break;
    }

    const int latency = rv::Input::IsMobilePlatform() ? 1 : 0;
    const int idle = Survive(f, w, nullptr, 0, latency);
    if (idle >= kHorizonFrames || idle > kActWithinFrames) {
        // Nothing to do; with room to spare, skip a few looks (fewer near a threat or in the air).
        const bool steady = f.type == JumpingTypeNone && !f.diveDrop;
        quietFrames_ = steady ? std::min(kMaxQuietFrames, (idle - kActWithinFrames) / 2) : 0;
        return;
    }

    // --- Candidates: one press, or two, at frames from now; the one with the most room around it
    // (in frames, to its nearest failing neighbour) wins. ---
    struct Family {
        Action press[3];
        int count[3], from[3], step[3];  // per press: choices, first gap, gap step (frames)
    };
    // Simplest first: one press, two, and the jump-dive-jump of a block, hole and block in a row.
    static constexpr Family kFamilies[] = {
        {{kUp, kNone, kNone}, {34, 1, 1}, {0, 0, 0}, {2, 1, 1}},
        {{kDown, kNone, kNone}, {12, 1, 1}, {0, 0, 0}, {3, 1, 1}},
        {{kUp, kUp, kNone}, {12, 14, 1}, {0, 13, 0}, {3, 3, 1}},
        {{kUp, kDown, kNone}, {12, 14, 1}, {0, 8, 0}, {3, 3, 1}},
        {{kDown, kUp, kNone}, {10, 14, 1}, {0, 8, 0}, {3, 3, 1}},
        {{kUp, kDown, kUp}, {8, 8, 8}, {0, 8, 6}, {3, 4, 4}},
    };
    // The grid of choices tried holds the largest family: its first, second and third presses.
    static constexpr int kChoices[3] = {34, 14, 8};
    static_assert(
        [] {
            for (const Family& fam : kFamilies)
                for (int i = 0; i < 3; ++i)
                    if (fam.count[i] > kChoices[i]) return false;
            return true;
        }(),
        "a family tries more choices than the grid holds");
    // A dive pressed again during its drop only holds the hopper on the road longer.
    const bool mayDive = !f.diveDrop;
    int bestRoom = -1, bestSurvive = -1;
    std::vector<Step> best, longest;
    for (const Family& fam : kFamilies) {
        if (!mayDive && fam.press[0] == kDown) continue;
        const int presses = fam.press[2] != kNone ? 3 : fam.press[1] != kNone ? 2 : 1;
        auto planOf = [&](int a, int b, int c, Step* plan) {
            plan[0] = {fam.from[0] + a * fam.step[0], fam.press[0]};
            plan[1] = {plan[0].frame + fam.from[1] + b * fam.step[1], fam.press[1]};
            plan[2] = {plan[1].frame + fam.from[2] + c * fam.step[2], fam.press[2]};
        };
        // Which cells of the grid get through.
        bool ok[kChoices[0]][kChoices[1]][kChoices[2]] = {};
        int any = 0;
        for (int a = 0; a < fam.count[0]; ++a)
            for (int b = 0; b < fam.count[1]; ++b)
                for (int c = 0; c < fam.count[2]; ++c) {
                    Step plan[3];
                    planOf(a, b, c, plan);
                    const int s = Survive(f, w, plan, presses, latency, idle + kThreatPassFrames);
                    ok[a][b][c] = s >= kHorizonFrames;
                    any += ok[a][b][c];
                    if (s > bestSurvive) {
                        bestSurvive = s;
                        longest.assign(plan, plan + presses);
                    }
                }
        if (!any) continue;
        // The cell with the widest block of passing cells around it: the most room for error.
        for (int a = 0; a < fam.count[0]; ++a)
            for (int b = 0; b < fam.count[1]; ++b)
                for (int c = 0; c < fam.count[2]; ++c) {
                    if (!ok[a][b][c]) continue;
                    int room = 0;
                    for (int r = 1; r < std::max({kChoices[0], kChoices[1], kChoices[2]}); ++r) {
                        bool clear = true;
                        for (int x = std::max(0, a - r); x <= std::min(fam.count[0] - 1, a + r) && clear; ++x)
                            for (int y = std::max(0, b - r); y <= std::min(fam.count[1] - 1, b + r) && clear; ++y)
                                for (int z = std::max(0, c - r); z <= std::min(fam.count[2] - 1, c + r) && clear; ++z)
                                    if (!ok[x][y][z]) clear = false;
                        if (!clear) break;
                        room = r;
                    }
                    if (room > bestRoom) {
                        bestRoom = room;
                        Step plan[3];
                        planOf(a, b, c, plan);
                        best.assign(plan, plan + presses);
                    }
                }
        break;  // the simplest family that gets through is taken
    }
    plan_ = bestRoom >= 0 ? best : longest;
}

}  // namespace rovanta
