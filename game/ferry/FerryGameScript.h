#pragma once
// The course of ferry mode: an endless strip of waves scrolling from right to left under the ferry,
// bubbles released at a rate and size that follow the score, blocks of coins and single perks
// dropped from above the top edge on timers, the new-best label drifting through once a run beats
// the stored best, and the removal of whatever leaves the play area through the boundary colliders
// on its own object. It starts every run and hands the game-over screen to the in-game canvas.
//
// Positions are world units; the view spans x from 0 to W and y from 0 to H.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Utilities.h"
#include "game/ferry/BubbleGenerator.h"
#include "game/play/CoinGenerator.h"
#include "game/play/PerkGenerator.h"
#include "game/play/RetryCanvas.h"
#include "game/play/RunTally.h"

namespace rovanta {

class FerryGameScript : public rv::ComponentT<FerryGameScript> {
public:
    // --- Scene references ---
    rv::Handle<RetryCanvas> retryCanvasController;
    /// Template of one wave: a sprite tagged "ground" with a collider and a kinematic body.
    rv::Handle<rv::GameObject> groundGameObject;
    rv::Handle<rv::GameObject> coinGameObject;
    /// The new-best label, hidden until a run beats the stored best.
    rv::Handle<rv::GameObject> newscoreGO;
    rv::Handle<rv::GameObject> perkGO;
    /// Template of one bubble (BubbleScript on a soft body).
    rv::Handle<rv::GameObject> obstacleGameObject;
    /// The ferry, put back at its start at every new run.
    rv::Handle<rv::GameObject> ferryGO;

    /// Wave speed factor, shared by every instance.
    static inline float waveSpeed = 30;
    /// The live waves, oldest (leftmost) first.
    std::vector<rv::Handle<rv::GameObject>> waves;
    bool alreadyDisplayedHighscoreLabel = false;
    rv::Handle<rv::SpriteRenderer> highscoreLabelSR;
    /// Scroll speed factor of the waves and of the label.
    float ferrySpeed = 3.5f;
    std::optional<CoinGenerator> coinGenerator;
    std::optional<PerkGenerator> perkGenerator;
    std::optional<BubbleGenerator> bubbleGenerator;
    /// Seconds since the last coin block and perk, and the intervals before the next ones.
    float lastCoinsSetGeneration = 0;
    float lastPerksGeneration = 0;
    float coinsGenerationTimestamp = 0;
    /// Not drawn again at a new game: the first run after the scene loads waits 10 s, later ones
    /// the interval drawn last.
    float perksGenerationTimestamp = 10;

    static constexpr float kCoinsGenerationMinLimit = 12.0f;
    static constexpr float kCoinsGenerationMaxLimit = 17.0f;
    static constexpr float kPerksGenerationMinLimit = 15.0f;
    static constexpr float kPerksGenerationMaxLimit = 25.0f;
    /// The strip is topped up once this few waves remain.
    static constexpr size_t kMinWaves = 3;
    /// Random horizontal stretch of each wave.
    static constexpr float kWaveMinStretch = 0.8f, kWaveMaxStretch = 1.7f;

    /// Runs ended in this process and their best score, of both modes (the stats line).
    static inline int& runsEnded = Utilities::state.course.runsEnded;
    static inline int& bestScoreOfProcess = Utilities::state.course.bestScoreOfProcess;

    /// The wave line: the world point 40 % of the screen height up its left edge (only y is used).
    static rv::Vec2 GetWavePosition();
    /// The score of the present run (0 without a screen).
    int CurrentScore() const;
    /// The bubble size released at `score` while `liveBubbles` are falling; none when no bubble is due.
    /// `r` is the draw from 0 to 10 used above a score of 20.
    static std::optional<BubbleSize> BubbleToRelease(int score, int liveBubbles, int r);

    void StartNewGame();
    /// Adds one wave at the right end of the strip; its position.
    rv::Vec2 GenerateWave();
    void GenerateBubbleIfNeeded();
    void GenerateCoinsIfNeeded();
    void GeneratePerkIfNeeded();
    void ShowFerryTutorial();

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter2D(rv::Collider2D& other) override;
    void OnCollisionEnter2D(const rv::Collision2D& collision) override;
    /// After the camera and the scenery movers, before the in-game screen.
    int ExecutionOrder() const override { return -20; }
    void RemapReferences(const rv::CloneMap& map) override;

private:
    void PruneWaves();
    RunTally runTally_;
};

}  // namespace rovanta
