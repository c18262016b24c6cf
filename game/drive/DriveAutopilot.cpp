#include "game/drive/DriveAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/Tween.h"
#include "game/core/Tags.h"
#include "game/core/Utilities.h"
#include "game/drive/DriveGameController.h"
#include "game/drive/DrivePlan.h"
#include "game/drive/HopperController.h"

namespace rovanta {

using namespace driveplan;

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
