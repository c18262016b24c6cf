#pragma once
// The course of the drive scene: an endless row of ground tiles, water tiles and obstacles scrolling
// from right to left past the hopper. Every frame it moves the course, coins and perks, lays the next
// obstacle group at the right end when too few pieces remain, raises the speed in steps as the score
// grows, drops coins and perks on timers, and removes whatever reaches its trigger area on the left,
// counting a point for each obstacle that follows road. It also starts every new run.
//
// Positions are world units; the view spans x from 0 to W (MainCameraController) and y from 0 to H.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Utilities.h"
#include "game/drive/SpeedUpData.h"
#include "game/play/CoinGenerator.h"
#include "game/play/PerkGenerator.h"
#include "game/play/RetryCanvas.h"
#include "game/play/RunTally.h"

namespace rovanta {

class DriveGameController : public rv::ComponentT<DriveGameController> {
public:
    // --- Scene references ---
    rv::Handle<RetryCanvas> retryCanvasController;
    /// Ground tile template, tagged "ground".
    rv::Handle<rv::GameObject> groundGO;
    // Obstacle templates, each tagged "water" (swallows the hopper) or "wall" (stops it).
    rv::Handle<rv::GameObject> wallGO, wallBigGO, waterGO, potHole1GO, potHole2GO, potHole3GO, potHole4GO, stoneGO,
        stone2GO, wallBig2GO, recycleBinGO, treeGO, concrete1GO, concrete2GO, concrete3GO;
    rv::Handle<rv::GameObject> coinGO;
    /// The new-best label, laid into the course once per run.
    rv::Handle<rv::GameObject> newscoreGO;
    rv::Handle<rv::GameObject> perkGO;
    /// Plays "PlusOneAppearance" on each point.
    rv::Handle<rv::GameObject> plusOneGO;
    /// The skyline backdrop (a RandomMovementScript).
    rv::Handle<rv::GameObject> downtownGO;
    rv::Handle<rv::SpriteRenderer> highscoreLabelSR;
    rv::Handle<rv::GameObject> hopperGO;

    // --- Course ---
    /// Every course piece alive, in the order laid (an obstacle standing on a tile may sit just
    /// before it); the last one is what the next piece is placed against.
    std::vector<rv::Handle<rv::GameObject>> obstacles;
    /// First and last tile of the most recent stretch of free ground.
    rv::Vec2 firstFreeSpaceGroundPos{}, lastFreeSpaceGroundPos{};
    std::optional<CoinGenerator> coinGenerator;
    std::optional<PerkGenerator> perkGenerator;
    bool alreadyDisplayedHighscoreLabel = false;
    /// Obstacle groups laid in this run.
    int32_t generatedObstaclesCount = 0;

    /// Starting scroll speed (world units per second) and jump half-duration (seconds).
    static constexpr float kHopperSpeed = 3.5f;
    static constexpr float kJumpingSpeed = 0.55f;
    /// Ground tiles of free run-in after the first tile of a new course.
    static constexpr int kStartObstaclesCount = 12;
    /// Seconds of each half of a hopper jump (read by the hopper); game-wide, kept across runs.
    static inline float& currentJumpingSpeed = Utilities::state.course.currentJumpingSpeed;
    /// Scroll speed of the course, world units per second (read by the hopper and the skyline).
    static inline float& currentHopperSpeed = Utilities::state.course.currentHopperSpeed;
    /// Seconds until the next coin pattern, and its bounds.
    float generateCoinsTimeLeft = 6;
    static constexpr float kCoinsGenerationMinLimit = 6;
    static constexpr float kCoinsGenerationMaxLimit = 9;
    /// Next row of the speed-up table, and the score at which the last one took effect.
    int32_t lastSpeedUpIndex = 0;
    int32_t lastScoreSpeedUp = -1;
    /// Tag of the last course piece removed by the trigger area; carried across runs.
    std::string lastDestroyedGameObjectTag;
    /// Seconds until the next perk.
    float generatePerkTimeLeft = 5;

    /// Scroll speed, jump half-duration and the score at which they take effect.
    static constexpr std::array<SpeedUpData, 6> kSpeedUpTable = {{
        {3.5f, 0.55f, 0},
        {4.0f, 0.5f, 10},
        {4.5f, 0.46f, 21},
        {5.0f, 0.41f, 33},
        {5.5f, 0.37f, 47},
        {6.0f, 0.35f, 62},
    }};

    /// Runs ended in this process and their best score (the stats line).
    static inline int& runsEnded = Utilities::state.course.runsEnded;
    static inline int& bestScoreOfProcess = Utilities::state.course.bestScoreOfProcess;

    // --- Run ---
    void StartNewGame();
    void SpeedUpIfNeeded();
    /// Lays the next obstacle group and the free ground after it.
    void GenerateNextObstacle();
    /// Bounds (inclusive) of the obstacle kind drawn at the present score.
    int32_t GenerateObstaclesMinRange() const;
    int32_t GenerateObstaclesMaxRange() const;
    /// Free ground tiles after a group: 3, 4, 6 or 8, weighted by the present score.
    int32_t GetRandomSpaceBetweenObstaclesDistance() const;
    /// The four shares (tiny, small, medium, big) the spacing list is built from at score `s`.
    static std::array<int, 4> SpacingShares(int s);
    /// 100 − each share entries of 3, 4, 6 and 8 tiles, interleaved.
    static std::vector<int32_t> GenerateObstaclesList(int tinyObstaclePercent, int smallObstaclePercent,
                                                      int mediumObstaclePercent, int bigObstaclePercent);
    /// Lays the obstacle group of `kind` (0 to 11) at the right end, without its free ground.
    void LayGroup(int kind);
    /// Lays `count` ground tiles and records the first and the last.
    void GenerateSpaceBetweenObstacles(int count);
    /// Lays one ground tile at the right end of the course; its position.
    rv::Vec2 GenerateGround();
    /// The left edge of the view, 40 % of the screen height up: the road level.
    static rv::Vec2 GetGroundPosition();
    bool IsShowBestScoreLabel() const;
    void ShowDriveTutorial();
    void GenerateCoinsIfNeeded();
    /// The highest a laid coin's top may reach: just below the HUD for the view as it is now
    /// (world units; unbounded without a camera or an in-game screen).
    float CoinCeiling() const;
    void GeneratePerksIfNeeded();

    // --- Obstacle routines: one piece at the right end, against the last piece ---
    /// A water tile abutting the last piece.
    void GenerateWater();
    void GenerateRecycleBin();
    void GenerateTree();
    void GenerateWall();
    /// The big walls and stones stand on the last tile and are put before it.
    void GenerateWallBig();
    void GenerateWallBig2();
    void GenerateStone();
    void GenerateStone2();
    /// One of the four potholes.
    void GeneratePotHole();
    /// One of the three concrete blocks.
    void GenerateConcrete();

    /// The score of the present run (0 without a screen).
    int CurrentScore() const;
    /// The right end of the course (world x), 0 while it is empty.
    float CourseEndX() const;
    /// Width of a piece's rendered bounds, world units.
    static float RenderedWidth(const rv::GameObject& go);

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(rv::Collider2D& other) override;
    /// After the camera and the scenery movers, before the in-game screen.
    int ExecutionOrder() const override { return -20; }
    void RemapReferences(const rv::CloneMap& map) override;

private:
    rv::GameObject* MakePiece(const rv::Handle<rv::GameObject>& templ);
    /// Copy of `templ` at the last piece's place, appended or put just before it.
    void StandOnLastPiece(const rv::Handle<rv::GameObject>& templ, bool insertBeforeLast);
    void MoveNewScoreLabel(float d);
    RunTally runTally_;
};

// A fresh process starts the course at the first row of the speed-up table.
static_assert(CourseState{}.currentHopperSpeed == DriveGameController::kHopperSpeed);
static_assert(CourseState{}.currentJumpingSpeed == DriveGameController::kJumpingSpeed);

}  // namespace rovanta
