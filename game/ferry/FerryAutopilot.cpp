#include "game/ferry/FerryAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/SoftBody2D.h"
#include "engine/render/Camera.h"
#include "game/core/Utilities.h"
#include "game/ferry/BubbleScript.h"
#include "game/ferry/FerryController.h"
#include "game/ferry/FerryGameScript.h"

namespace rovanta {

namespace {
// Candidate places are looked at this far apart, world units.
constexpr float kScanStep = 0.1f;
// How far above its pivot the ferry's cabin reaches, world units (a bubble lands on it there).
constexpr float kFerryTop = 0.75f;
// A squashed bubble spreads this much wider than it is round.
constexpr float kSquashSpread = 1.05f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool Covers(const FerryAutopilot::Landing& l, float x, float reach) { return std::fabs(x - l.x) < l.halfWidth + reach; }
}  // namespace

FerryAutopilot::FerryAutopilot() : slips_(uint32_t(rv::random::LastSeed() * 2246822519u + 31)) {}

float FerryAutopilot::FirstHit(float from, float x, float halfFerry, const std::vector<Landing>& landings) {
    const float reach = halfFerry + kMargin, speed = kMaxDragPerFrame * 60;
    float t = kInfinity;
    for (const Landing& l : landings) {
        if (l.seconds >= kLookAhead) continue;
        // Where the ferry is when the bubble comes down, dragged at full speed from `from` to x.
        const float travelled = std::min(speed * l.seconds, std::fabs(x - from));
        const float p = from + (x >= from ? travelled : -travelled);
        if (Covers(l, p, reach)) t = std::min(t, l.seconds);
    }
    return t;
}

float FerryAutopilot::SafeX(float from, float lo, float hi, float halfFerry, const std::vector<Landing>& landings) {
    from = std::clamp(from, lo, hi);
    // The place whose first bubble comes down latest (never is best), and of those the nearest.
    float best = from, bestTime = FirstHit(from, from, halfFerry, landings), bestDistance = 0;
    const int steps = int((hi - lo) / kScanStep);
    for (int i = 0; i <= steps; ++i) {
        const float x = lo + float(i) * kScanStep, d = std::fabs(x - from);
        const float t = FirstHit(from, x, halfFerry, landings);
        if (t > bestTime || (t == bestTime && d < bestDistance)) {
            best = x;
            bestTime = t;
            bestDistance = d;
        }
    }
    return best;
}

void FerryAutopilot::Release() {
    if (!pressed_) return;
    if (rv::Input::IsMobilePlatform())
        rv::Input::FingerUp(0, pointer_);
    else
        rv::Input::MouseButton(0, false, pointer_);
    pressed_ = false;
}

void FerryAutopilot::Drag(float worldX, const FerryController& ferry) {
    const rv::Camera* cam = rv::Camera::Main();
    if (!cam) return;
    const rv::Vec3 at = ferry.transform().position();
    if (!pressed_) {
        // The finger comes down on the ferry itself, so it moves with the finger's travel.
        pointer_ = cam->WorldToScreenPoint(at);
        if (rv::Input::IsMobilePlatform())
            rv::Input::FingerDown(0, pointer_);
        else
            rv::Input::MouseButton(0, true, pointer_);
        pressed_ = true;
        return;
    }
    const float pointerWorldX = cam->ScreenToWorldPoint(pointer_).x;
    // Where the finger must be for the ferry to stand at worldX, at the offset it was grabbed with.
    const float want = worldX - ferry.mouseFerryPosDiff;
    const float step = std::clamp(want - pointerWorldX, -kMaxDragPerFrame, kMaxDragPerFrame);
    if (std::fabs(step) < 1e-3f) return;
    pointer_ = cam->WorldToScreenPoint({pointerWorldX + step, at.y, 0});
    if (rv::Input::IsMobilePlatform())
        rv::Input::FingerMove(0, pointer_);
    else
        rv::Input::MouseMove(pointer_);
    ++dragFrames_;
}

void FerryAutopilot::BeforeFrame(rv::World& world) {
    panels_.BeginFrame();
    if (!driver_) driver_ = world.FindComponent<FerryGameScript>();
    if (!ferry_) ferry_ = world.FindComponent<FerryController>();
    const FerryGameScript* driver = driver_.Get();
    const FerryController* ferry = ferry_.Get();
    if (!driver || !ferry) return;

    if (panels_.Walk(world, [this] { Release(); })) return;

    // A new run: the score it plays flawlessly up to is drawn again.
    const int score = driver->CurrentScore();
    if (score < lastScore_ || steadyUntilScore_ < 0) {
        steadyUntilScore_ = runsSeen_++ == 0
                                ? std::uniform_int_distribution<int>(kFirstSteadyScoreMin, kFirstSteadyScoreMax)(slips_)
                                : std::uniform_int_distribution<int>(kSteadyScoreMin, kSteadyScoreMax)(slips_);
        distractedFrames_ = 0;
    }
    lastScore_ = score;
    // Past its steady score, a new bubble now and then finds it looking away.
    const int bubbles = Utilities::bubbles.Count();
    if (bubbles > lastBubbleCount_ && score >= steadyUntilScore_ &&
        std::uniform_real_distribution<float>(0, 1)(slips_) < kSlipChance) {
        distractedFrames_ = std::uniform_int_distribution<int>(kLookAwayFramesMin, kLookAwayFramesMax)(slips_);
        ++slipsMade_;
    }
    lastBubbleCount_ = bubbles;
    if (distractedFrames_ > 0) {
        --distractedFrames_;
        Release();
        return;
    }

    // --- Where the unscored bubbles come down ---
    const rv::Vec3 at = ferry->transform().position();
    const float landY = at.y + kFerryTop;
    const float g = -rv::Physics2D::gravity().y;
    landings_.clear();
    Utilities::bubbles.ForEach([&](rv::GameObject& b) {
        const auto* script = b.GetComponent<BubbleScript>();
        const auto* soft = b.GetComponent<rv::SoftBody2D>();
        if (!script || script->isScored || !soft) return;
        const float width = soft->sprite ? soft->sprite->worldSize().x * std::fabs(b.transform().lossyScale().x) : 1;
        const float r = width / 2;
        const rv::Vec2 p = soft->IsBuilt() ? soft->Centre() : b.transform().position().xy();
        const rv::Vec2 v = soft->Velocity();
        const float a = g * soft->gravityScale();
        const float drop = p.y - r - landY;
        float t = 0;
        if (drop > 0 && a > 0) t = (v.y + std::sqrt(std::max(0.0f, v.y * v.y + 2 * a * drop))) / a;
        landings_.push_back({p.x + v.x * t, t, r * kSquashSpread});
    });

    const float w = Utilities::GetScreenSize().x;
    const rv::SpriteRenderer* sr = FerryController::spriteRenderer.Get();
    const float halfFerry = sr && sr->sprite ? sr->sprite->worldSize().x / 2 : 1.3f;
    // Half out of view at either edge is a fine place to wait.
    const float lo = 0, hi = w;
    float target = SafeX(at.x, lo, hi, halfFerry, landings_);

    // --- Coins and perks: taken when their place is as safe as the one it would keep ---
    float bestPickup = kInfinity;
    auto consider = [&](rv::GameObject& p, float weight) {
        const rv::Vec3 q = p.transform().position();
        if (q.y < at.y || q.x < lo || q.x > hi) return;
        // Only where no bubble comes down on the ferry on its way or once it is there.
        if (FirstHit(at.x, q.x, halfFerry, landings_) != kInfinity) return;
        const float cost = std::fabs(q.x - at.x) * weight + (q.y - at.y) * 0.2f;
        if (cost < bestPickup) {
            bestPickup = cost;
            target = q.x;
        }
    };
    Utilities::perks.ForEach([&](rv::GameObject& p) { consider(p, 0.5f); });
    Utilities::coins.ForEach([&](rv::GameObject& c) { consider(c, 1.0f); });
    Drag(target, *ferry);
}

}  // namespace rovanta
