/*
 * Runs a round from two clocks. The fixed step switches on the shared game state: a new game
 * resets everything and goes in play, play pushes the waves, tops up the strip and releases
 * bubbles, and game over stops the waves. The frame update only counts the coin and perk timers.
 * Live coins, perks and bubbles sit in shared lists in Utilities, and the collision handlers take
 * objects out of those lists and out of the strip. Those removals drive the supply, since a
 * shorter strip brings a new wave and a lower bubble count lets the next bubble go.
 */
#include "game/ferry/FerryGameScript.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/core/Utilities.h"
#include "game/ferry/FerryController.h"
#include "game/play/BackgroundController.h"

namespace rovanta {

namespace {
// The wave line: 1/2.5 of the screen height above its bottom edge.
constexpr float kWaveHeightDivisor = 2.5f;
// Seconds of play before the tutorial message appears.
constexpr float kTutorialDelay = 2;
// Coin blocks and perks start just above the top edge; coins in a block are this far apart.
constexpr float kDropAboveTop = 0.5f;
constexpr float kCoinStep = 0.5f;
constexpr int kCoinRows = 10;
constexpr int kWideBlockColumns = 10;

// World width with the stretch already applied; 0 without a renderer, so the next wave then starts
// at the centre of the last.
float RenderedWidth(const rv::GameObject& go) {
    const auto* sr = go.GetComponent<rv::SpriteRenderer>();
    return sr ? sr->GetBounds().w : 0;
}
}  // namespace

rv::Vec2 FerryGameScript::GetWavePosition() {
    const rv::Camera* cam = rv::Camera::Main();
    // Without a camera the same fraction is taken of the screen size in world units: a height of
    // 10 gives y = 4.
    if (!cam) return {0, Utilities::GetScreenSize().y / kWaveHeightDivisor};
    const rv::Vec3 p = cam->ScreenToWorldPoint({0, float(rv::Screen::Height()) / kWaveHeightDivisor});
    return {p.x, p.y};
}

int FerryGameScript::CurrentScore() const {
    const RetryCanvas* c = retryCanvasController.Get();
    return c ? c->GetCurrentScore() : 0;
}

void FerryGameScript::Start() {
    rv::Time::SetTimeScale(1);
    Utilities::currentGameMode = GameModeFerry;
    // A generator stays empty when its template is absent, and the code that drops or releases
    // objects tests for that.
    if (rv::GameObject* c = coinGameObject.Get()) coinGenerator.emplace(*c, true);
    if (rv::GameObject* p = perkGO.Get()) perkGenerator.emplace(*p, true);
    if (rv::GameObject* b = obstacleGameObject.Get()) bubbleGenerator.emplace(*b);
    waves.clear();
    if (rv::GameObject* label = newscoreGO.Get()) highscoreLabelSR = label->GetComponent<rv::SpriteRenderer>();
    // Must come before GenerateWave, because a new game destroys the whole strip and would take
    // the first wave with it.
    if (Utilities::currentGameState == GameStateNewGame) StartNewGame();
    GenerateWave();
}

void FerryGameScript::StartNewGame() {
    for (auto& h : waves)
        if (rv::GameObject* g = h.Get()) g->world().Destroy(*g);
    waves.clear();
    Utilities::coins.DestroyAllAndClear();
    Utilities::perks.DestroyAllAndClear();
    Utilities::bubbles.DestroyAllAndClear();

    // Leaving the new-game state here keeps the next fixed step from resetting the run again.
    Utilities::currentGameState = GameStateInGame;
    Utilities::currentHopperState = HopperStateNone;
    Utilities::lastPerkTimeDurationRemain = 0;
    Utilities::x2CoinPerkTimeDurationRemain = 0;

    alreadyDisplayedHighscoreLabel = false;
    lastCoinsSetGeneration = 0;
    lastPerksGeneration = 0;
    coinsGenerationTimestamp = rv::random::Range(kCoinsGenerationMinLimit, kCoinsGenerationMaxLimit);
    runTally_.NewRun();
    // A replay lands in a frame's physics step, before the ferry's own frame could see the new game.
    if (rv::GameObject* f = ferryGO.Get())
        if (auto* ferry = f->GetComponent<FerryController>()) ferry->StartNewGame();

    if (Utilities::currentTutorialState == TutorialStateFerryIntroMessage) {
        // The callback holds a handle, not a raw pointer, so it does nothing if the script is gone
        // when the delay ends.
        rv::Handle<FerryGameScript> self(this);
        rv::tween::NewSequence()
            .AppendInterval(kTutorialDelay)
            .AppendCallback([self] {
                if (FerryGameScript* s = self.Get()) s->ShowFerryTutorial();
            })
            .SetTarget(gameObject());
    } else if (RetryCanvas* c = retryCanvasController.Get()) {
        c->ShowHUDPanel();
    }
}

void FerryGameScript::ShowFerryTutorial() {
    if (RetryCanvas* c = retryCanvasController.Get()) c->ShowTutorialMessage(true);
}

// Drops handles whose wave no longer exists. GenerateWave and the in-play step dereference the
// remaining handles unchecked, so both call this first.
void FerryGameScript::PruneWaves() {
    waves.erase(std::remove_if(waves.begin(), waves.end(), [](const rv::Handle<rv::GameObject>& h) { return !h; }),
                waves.end());
}

rv::Vec2 FerryGameScript::GenerateWave() {
    const rv::GameObject* templ = groundGameObject.Get();
    if (!templ) return {};
    PruneWaves();
    // With an empty strip both stay 0, which puts the left edge of the first wave at x = 0.
    float pw = 0, px = 0;
    if (!waves.empty()) {
        const rv::GameObject& last = *waves.back();
        pw = RenderedWidth(last);
        px = last.transform().position().x;
    }
    rv::GameObject& wave = templ->world().Instantiate(*templ);
    const float s = rv::random::Range(kWaveMinStretch, kWaveMaxStretch);
    wave.transform().SetLocalScale({s, 1, 1});
    const auto* sr = wave.GetComponent<rv::SpriteRenderer>();
    const float sw = sr && sr->sprite ? sr->sprite->worldSize().x : 0;
    // Last centre plus half of each width, so the edges meet. A last wave at x = 6 and 4 wide ends
    // at 8; a sprite 5 wide stretched by 1.2 is 6 wide, so its centre goes to 6 + 2 + 3 = 11.
    const rv::Vec2 p{px + pw * 0.5f + sw * s * 0.5f, GetWavePosition().y};
    wave.transform().SetPosition({p.x, p.y, 0});
    wave.SetActive(true);
    waves.emplace_back(&wave);
    return p;
}

void FerryGameScript::FixedUpdate() {
    switch (Utilities::currentGameState) {
        case GameStateGameOver:
            runTally_.GameOverFrame(CurrentScore(), retryCanvasController.Get(), newscoreGO.Get());
            // The velocity set during play stays on the bodies, so it has to be zeroed for the
            // strip to stand still.
            for (auto& h : waves)
                if (rv::GameObject* g = h.Get())
                    if (auto* rb = g->GetComponent<rv::Rigidbody2D>()) rb->SetVelocity({0, 0});
            break;
        case GameStateInGame: {
            const float d = rv::Time::FixedDeltaTime();
            PruneWaves();
            // The factor of the step length is part of the game's feel: 2.1 units a second at 50 steps.
            const rv::Vec2 v{-waveSpeed * ferrySpeed * d, 0};
            for (auto& h : waves)
                if (auto* rb = h->GetComponent<rv::Rigidbody2D>()) rb->SetVelocity(v);

            const int best = Utilities::GetBestLocalScore();
            rv::GameObject* label = newscoreGO.Get();
            // With a best of 7 the label starts when the score is exactly 8. A best of 0 shows
            // none, and the flag limits it to once a run.
            if (label && best >= 1 && CurrentScore() == best + 1 && !alreadyDisplayedHighscoreLabel) {
                const rv::SpriteRenderer* sr = highscoreLabelSR.Get();
                const float width = sr ? sr->GetBounds().w : 0;
                const float y = (FerryController::GetStartPosition().y +
                                 BackgroundController::GetHorizonLinePosition().y) *
                                0.5f;
                // Half its width past the right edge, so it starts just out of view, midway in
                // height between the ferry's start and the horizon.
                label->transform().SetPosition({Utilities::GetScreenSize().x + width * 0.5f, y, 0});
                label->SetActive(true);
                alreadyDisplayedHighscoreLabel = true;
            }
            // Moved by its transform, not by a body: 3.5 * 0.5 = 1.75 units a second, a little
            // slower than the waves.
            if (label && alreadyDisplayedHighscoreLabel) label->transform().Translate({-ferrySpeed * d * 0.5f, 0, 0});

            // Adds at most one wave a step, so after a reset the strip grows over several steps
            // until it holds four.
            if (waves.size() <= kMinWaves) GenerateWave();
            GenerateBubbleIfNeeded();
            break;
        }
        case GameStateNewGame: StartNewGame(); break;
        default: break;
    }
}

// The score picks the size and the limit on live bubbles: one up to 2, two up to 13, three beyond.
// At a score of 10, one live bubble gives a medium one and two give none. Above 20, a draw of 0
// gives tiny, 1 medium and the other nine small.
std::optional<BubbleSize> FerryGameScript::BubbleToRelease(int score, int n, int r) {
    if (score <= 2) return n == 0 ? std::optional(SmallBubbleSize) : std::nullopt;
    if (score <= 5) return n <= 1 ? std::optional(SmallBubbleSize) : std::nullopt;
    if (score <= 13) return n <= 1 ? std::optional(MediumBubbleSize) : std::nullopt;
    if (score <= 20) return n <= 2 ? std::optional(SmallBubbleSize) : std::nullopt;
    if (n > 2) return std::nullopt;
    return r == 0 ? TinyBubbleSize : r == 1 ? MediumBubbleSize : SmallBubbleSize;
}

void FerryGameScript::GenerateBubbleIfNeeded() {
    if (Utilities::currentTutorialState != TutorialStateNone || !bubbleGenerator) return;
    const int score = CurrentScore();
    // The draw is made only where the table asks for one.
    const int n = Utilities::bubbles.Count();
    int r = 2;
    // This condition mirrors the last rows of BubbleToRelease; change them together, or the
    // starting value of 2 makes every bubble above 20 small.
    if (score > 20 && n <= 2) r = rv::random::Range(0, 11);
    if (const std::optional<BubbleSize> size = BubbleToRelease(score, n, r))
        bubbleGenerator->GenerateBubble(*size, float(score));
}

void FerryGameScript::Update() {
    GenerateCoinsIfNeeded();
    GeneratePerkIfNeeded();
}

void FerryGameScript::GenerateCoinsIfNeeded() {
    // The timer stands still outside play and during the tutorial, and goes on from where it
    // stopped.
    if (Utilities::currentGameState != GameStateInGame || Utilities::currentTutorialState != TutorialStateNone) return;
    lastCoinsSetGeneration += rv::Time::DeltaTime();
    if (lastCoinsSetGeneration < coinsGenerationTimestamp) return;
    lastCoinsSetGeneration = 0;
    coinsGenerationTimestamp = rv::random::Range(kCoinsGenerationMinLimit, kCoinsGenerationMaxLimit);
    const int a = rv::random::Range(0, 10);
    if (!coinGenerator) return;
    const rv::Vec2 screen = Utilities::GetScreenSize();
    const float cw = coinGenerator->CoinSize().x;
    if (a == 0) {  // one time in ten: a wide shower
        coinGenerator->GenerateBlockCoin({screen.x * 0.5f, screen.y + kDropAboveTop}, kCoinStep, kWideBlockColumns,
                                         kCoinRows);
        return;
    }
    // One to four columns. For three columns of coins 0.4 wide, the margin below is (2 * 0.5 + 3 *
    // 0.4) * 0.5 + 0.2 = 1.3, so the centre stays at least 1.3 from either side. The 0.5 between
    // coins is written out there and has to follow kCoinStep.
    const int w = rv::random::Range(1, 5);
    // Half the block's width plus half a coin keeps the whole block over the screen.
    const float m = w == 1 ? cw : ((float(w) - 1) * 0.5f + cw * float(w)) * 0.5f + cw * 0.5f;
    const float x = rv::random::Range(m, screen.x - m);
    coinGenerator->GenerateBlockCoin({x, screen.y + kDropAboveTop}, kCoinStep, w, kCoinRows);
}

void FerryGameScript::GeneratePerkIfNeeded() {
    if (Utilities::currentGameState != GameStateInGame || Utilities::currentTutorialState != TutorialStateNone) return;
    lastPerksGeneration += rv::Time::DeltaTime();
    if (lastPerksGeneration < perksGenerationTimestamp) return;
    lastPerksGeneration = 0;
    perksGenerationTimestamp = rv::random::Range(kPerksGenerationMinLimit, kPerksGenerationMaxLimit);
    // Draws 0, 1 or 2, so the three perks are equally likely.
    const int t = rv::random::Range(0, 3);
    const PerkType type = t == 0 ? PerkTypeMagnet : t == 1 ? PerkTypeDefence : PerkTypeX2;
    const rv::GameObject* templ = perkGO.Get();
    const auto* sr = templ ? templ->GetComponent<rv::SpriteRenderer>() : nullptr;
    const float p = sr && sr->sprite ? sr->sprite->worldSize().x : 0;
    const rv::Vec2 screen = Utilities::GetScreenSize();
    // Half a perk's width is kept free at both sides; without a sprite the width counts as 0 and
    // the centre may reach the edge.
    const float x = rv::random::Range(p * 0.5f, screen.x - p * 0.5f);
    if (perkGenerator) perkGenerator->GeneratePerk(type, {x, screen.y + kDropAboveTop});
}

void FerryGameScript::OnTriggerEnter2D(rv::Collider2D& other) {
    rv::GameObject& go = other.eventTarget();
    // An object already on its way out can still touch another collider; it was dealt with the
    // first time.
    if (go.IsDestroying()) return;
    waves.erase(std::remove_if(waves.begin(), waves.end(),
                               [&](const rv::Handle<rv::GameObject>& h) { return !h || h.Get() == &go; }),
                waves.end());
    // The kind of object is not looked up, so it is taken out of every list before it is
    // destroyed. A bubble left in its list would still count as live and hold back the next
    // release.
    Utilities::coins.Remove(go);
    Utilities::perks.Remove(go);
    Utilities::bubbles.Remove(go);
    go.world().Destroy(go);
}

// Solid contacts, as opposed to the trigger overlaps above. Only the bubble list is updated here,
// so a coin, perk or wave arriving this way would be destroyed without leaving its own list.
void FerryGameScript::OnCollisionEnter2D(const rv::Collision2D& collision) {
    rv::GameObject* go = collision.gameObject;
    if (!go || go->IsDestroying()) return;
    Utilities::bubbles.Remove(*go);
    go->world().Destroy(*go);
}

// Points the scene references and the cached label renderer at the objects cloned together with
// this script; a new handle field of this kind needs adding here.
void FerryGameScript::RemapReferences(const rv::CloneMap& map) {
    for (rv::Handle<rv::GameObject>* h :
         {&groundGameObject, &coinGameObject, &newscoreGO, &perkGO, &obstacleGameObject, &ferryGO})
        *h = map.Remap(*h);
    retryCanvasController = map.Remap(retryCanvasController);
    highscoreLabelSR = map.Remap(highscoreLabelSR);
}

}  // namespace rovanta
