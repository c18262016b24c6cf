/*
 * Runs the drive course as a queue of scrolling pieces: Update shifts what is in `obstacles`, the
 * Generate routines lay at its right end, and OnTriggerEnter2D takes pieces out and scores them.
 * The last entry is the anchor for the next piece, so the order of the list matters as much as its
 * contents. The score, read back from the RetryCanvas, chooses obstacle kinds, spacing and speed.
 * Utilities::currentGameState steers Update, and StartNewGame has to lay the first ground tile
 * before an obstacle routine runs, since those do nothing on an empty course.
 */
#include "game/drive/DriveGameController.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/Tags.h"
#include "game/core/Utilities.h"
#include "game/drive/HopperController.h"
#include "game/play/BackgroundController.h"
#include "game/play/RandomMovementScript.h"

namespace rovanta {

namespace {
// A new group is laid once this few pieces remain on the course.
constexpr size_t kMinCoursePieces = 10;
// Coins scroll a little faster than the road and perks faster still, so they drift towards the hopper.
constexpr float kCoinScrollFactor = 1.2f;
// At the starting speed of 3.5 the road moves 3.5 units a second, coins 4.2 and perks 5.25. Coins
// and perks therefore slide over the road, and one laid above a given tile does not stay above it.
constexpr float kPerkScrollFactor = 1.5f;
// Flat ground laid per request while the tutorial runs.
constexpr int kTutorialGroundTiles = 10;
// Seconds of play before the tutorial message appears.
constexpr float kTutorialDelay = 2;
// Coins hang 1.2 above the road and perks 2 above it, one view width beyond the right edge.
constexpr float kCoinHeight = 1.2f;
constexpr float kPerkHeight = 2;
constexpr float kCoinStep = 0.5f;
constexpr int kLineCoins = 5;
constexpr int kWaveLength = 4;
// Clear air between the HUD's lower edge and the top of the highest coin, world units.
constexpr float kCoinGapUnderHUD = 0.15f;
// Seconds between perks.
constexpr float kPerkMinDelay = 5, kPerkMaxDelay = 15;
// The road level: 1/2.5 of the screen height above its bottom edge.
constexpr float kGroundHeightDivisor = 2.5f;
}  // namespace

// Pieces are spaced by this width, so a template without a sprite renderer counts as a point of
// width 0 and its neighbour is centred on its edge.
float DriveGameController::RenderedWidth(const rv::GameObject& go) {
    const auto* sr = go.GetComponent<rv::SpriteRenderer>();
    return sr ? sr->GetBounds().w : 0;
}

// An empty course, or a last handle that no longer resolves, gives 0, which Update takes as a road
// that ends too early and answers by laying more.
float DriveGameController::CourseEndX() const {
    const rv::GameObject* last = obstacles.empty() ? nullptr : obstacles.back().Get();
    if (!last) return 0;
    return last->transform().position().x + RenderedWidth(*last) / 2;
}

// Without a canvas the score stays 0, so the speed stays at the first row and the obstacle kinds
// at 0 to 2.
int DriveGameController::CurrentScore() const {
    const RetryCanvas* c = retryCanvasController.Get();
    return c ? c->GetCurrentScore() : 0;
}

void DriveGameController::Start() {
    rv::Time::SetTimeScale(1);
    Utilities::currentGameMode = GameModeDrive;
    // The generators exist only if their templates do; the coin and perk timers test for them and
    // lay nothing otherwise.
    if (rv::GameObject* c = coinGO.Get()) coinGenerator.emplace(*c, false);
    if (rv::GameObject* p = perkGO.Get()) perkGenerator.emplace(*p, false);
    obstacles.clear();
    if (rv::GameObject* label = newscoreGO.Get()) highscoreLabelSR = label->GetComponent<rv::SpriteRenderer>();
    // If a new run is already asked for, it is laid here, so the first Update finds a course; a
    // later request is picked up by Update.
    if (Utilities::currentGameState == GameStateNewGame) StartNewGame();
}

void DriveGameController::Update() {
    // Only the in-game state moves the course, so everything stands still after a game over while
    // the tally gets its frame.
    switch (Utilities::currentGameState) {
        case GameStateGameOver:
            runTally_.GameOverFrame(CurrentScore(), retryCanvasController.Get(), newscoreGO.Get());
            break;
        case GameStateInGame: {
            // One distance is worked out for the whole frame, so all course pieces shift equally
            // and their edges stay joined.
            const float d = currentHopperSpeed * rv::Time::DeltaTime();
            for (auto& h : obstacles)
                if (rv::GameObject* g = h.Get()) g->transform().Translate({-d, 0, 0});
            Utilities::coins.ForEach([d](rv::GameObject& g) {
                g.transform().Translate({-kCoinScrollFactor * d, 0, 0});
            });
            Utilities::perks.ForEach([d](rv::GameObject& g) {
                g.transform().Translate({-kPerkScrollFactor * d, 0, 0});
            });
            // A new group when few pieces remain, or when a view made wider would show the road's end.
            if (obstacles.size() <= kMinCoursePieces || CourseEndX() < Utilities::GetScreenSize().x)
                GenerateNextObstacle();
            MoveNewScoreLabel(d);
            SpeedUpIfNeeded();
            // Both timers stand still during the tutorial, because they are counted down only
            // inside these calls.
            if (Utilities::currentTutorialState == TutorialStateNone) {
                GenerateCoinsIfNeeded();
                GeneratePerksIfNeeded();
            }
            break;
        }
        case GameStateNewGame: StartNewGame(); break;
        default: break;
    }
}

// The label is not in `obstacles`, so the loop in Update does not move it and it needs its own
// step.
void DriveGameController::MoveNewScoreLabel(float d) {
    rv::GameObject* label = newscoreGO.Get();
    if (!label) return;
    const rv::SpriteRenderer* sr = highscoreLabelSR.Get();
    const float halfWidth = sr ? sr->GetBounds().w / 2 : 0;
    // The label slows to half the course speed once it comes into view.
    const bool inView = label->transform().position().x - halfWidth <= Utilities::GetScreenSize().x;
    label->transform().Translate({inView ? -d / 2 : -d, 0, 0});
}

void DriveGameController::StartNewGame() {
    for (auto& h : obstacles)
        if (rv::GameObject* g = h.Get()) g->world().Destroy(*g);
    // The list must be empty before GenerateGround, which otherwise sets the new tile against the
    // old last piece instead of at the left edge.
    obstacles.clear();
    Utilities::coins.DestroyAllAndClear();
    Utilities::perks.DestroyAllAndClear();

    // This tile is centred on the left edge of the view and gives the following 12 something to
    // abut, so a run begins with 13 ground tiles.
    GenerateGround();
    GenerateSpaceBetweenObstacles(kStartObstaclesCount);
    if (RetryCanvas* c = retryCanvasController.Get()) c->ShowHUDPanel();

    Utilities::currentHopperState = HopperStateNone;
    Utilities::lastPerkTimeDurationRemain = 0;
    Utilities::x2CoinPerkTimeDurationRemain = 0;

    generatedObstaclesCount = 0;
    alreadyDisplayedHighscoreLabel = false;
    // Index 0 and a last score of -1 let the first row of the table apply again at score 0, which
    // brings speed and jump time back down after a faster run.
    lastSpeedUpIndex = 0;
    lastScoreSpeedUp = -1;
    runTally_.NewRun();

    if (Utilities::currentTutorialState == TutorialStateDriveIntroMessage) {
        // The callback runs two seconds later, so it holds a handle and looks the controller up
        // again instead of keeping a bare pointer that might have gone stale.
        rv::Handle<DriveGameController> self(this);
        rv::tween::NewSequence()
            .AppendInterval(kTutorialDelay)
            .AppendCallback([self] {
                if (DriveGameController* c = self.Get()) c->ShowDriveTutorial();
            })
            .SetTarget(gameObject());
    } else if (RetryCanvas* c = retryCanvasController.Get()) {
        c->ShowHUDPanel();
    }

    if (rv::GameObject* h = hopperGO.Get())
        if (auto* hopper = h->GetComponent<HopperController>()) hopper->StartNewGame();
    if (rv::GameObject* town = downtownGO.Get())
        if (auto* mover = town->GetComponent<RandomMovementScript>()) mover->UpdateRandomPositionX();

    // Update calls this method on every frame in the new-game state, so without this change the
    // course would be torn down and laid again each frame.
    Utilities::currentGameState = GameStateInGame;
}

void DriveGameController::SpeedUpIfNeeded() {
    const int s = CurrentScore();
    if (lastSpeedUpIndex >= int(kSpeedUpTable.size())) return;
    const SpeedUpData& r = kSpeedUpTable[size_t(lastSpeedUpIndex)];
    // A row takes effect only on a frame whose score equals its threshold exactly.
    if (s != 0 && s != r.scoreWhenSpeedUp) return;
    // A score of 0 passes the threshold test for any row, so this test is what keeps the frames
    // spent at 0 from running through the whole table. The first frame applies row 0 and records
    // 0; the next one stops here.
    if (s == lastScoreSpeedUp) return;
    lastScoreSpeedUp = s;
    // Speed and jump time change together, which keeps the road covered by a jump nearly constant:
    // 3.5 × 2 × 0.55 = 3.85 units in the first row and 6.0 × 2 × 0.35 = 4.2 in the last. Changing
    // one without the other alters which obstacles can be cleared.
    currentHopperSpeed = r.hopperSpeed;
    currentJumpingSpeed = r.jumpingSpeed;
    ++lastSpeedUpIndex;
}

void DriveGameController::GenerateNextObstacle() {
    // The tutorial gets bare road, and these stretches do not count as groups, so the best-score
    // label is not brought nearer by them.
    if (Utilities::currentTutorialState != TutorialStateNone) {
        GenerateSpaceBetweenObstacles(kTutorialGroundTiles);
        return;
    }
    ++generatedObstaclesCount;
    // The upper bound of an integer Range is exclusive, hence the + 1. Scores 0 and 1 draw kinds 0
    // to 2, scores 2 to 8 draw 2 to 10, and from 9 on all of 0 to 11.
    const int kind = rv::random::Range(GenerateObstaclesMinRange(), GenerateObstaclesMaxRange() + 1);
    // Random draws happen in a fixed order: kind, spacing, then any variant picked inside
    // LayGroup. Reordering them gives a different course from the same seed.
    const int spacing = GetRandomSpaceBetweenObstaclesDistance();
    LayGroup(kind);
    GenerateSpaceBetweenObstacles(spacing);
    if (IsShowBestScoreLabel()) {
        if (rv::GameObject* label = newscoreGO.Get()) {
            const float horizon = BackgroundController::GetHorizonLinePosition().y;
            // The free ground just laid set both ends used here, so this has to follow
            // GenerateSpaceBetweenObstacles. The label is one scene object that is moved into
            // place, not a copy.
            label->transform().SetPosition({(firstFreeSpaceGroundPos.x + lastFreeSpaceGroundPos.x) / 2,
                                            (Utilities::hopperStartPos.y + horizon) / 2, 0});
            label->SetActive(true);
        }
        alreadyDisplayedHighscoreLabel = true;
    }
}

// Standing obstacles use the tile that is already last, so the free ground of the previous group
// carries the first of them. Water brings its own tiles.
void DriveGameController::LayGroup(int kind) {
    switch (kind) {
        case 0:  // a two-tile pool
            GenerateWater();
            GenerateWater();
            break;
        case 1:  // a six-tile pool
            for (int i = 0; i < 6; ++i) GenerateWater();
            break;
        case 2: GeneratePotHole(); break;
        case 3: GenerateWall(); break;
        case 4: GenerateRecycleBin(); break;
        case 5: GenerateStone(); break;
        case 6: GenerateStone2(); break;
        case 7: GenerateTree(); break;
        case 8: GenerateConcrete(); break;
        case 9: GenerateWallBig(); break;
        case 10: GenerateWallBig2(); break;
        case 11:  // concrete, pothole, concrete, each on its own tile
            GenerateConcrete();
            GenerateGround();
            GeneratePotHole();
            GenerateGround();
            GenerateConcrete();
            break;
        default: break;
    }
}

int32_t DriveGameController::GenerateObstaclesMinRange() const {
    const int s = CurrentScore();
    if (s < 2) return 0;
    if (s <= 8) return 2;
    return 0;
}

int32_t DriveGameController::GenerateObstaclesMaxRange() const {
    const int s = CurrentScore();
    if (s < 2) return 2;
    if (s <= 8) return 10;
    return 11;
}

std::array<int, 4> DriveGameController::SpacingShares(int s) {
    // Later in a run short gaps grow likelier and long ones rarer.
    if (s <= 21) return {15, 25, 35, 25};
    if (s <= 34) return {20, 30, 30, 20};
    if (s <= 48) return {25, 25, 25, 25};
    return {25, 35, 25, 15};
}

int32_t DriveGameController::GetRandomSpaceBetweenObstaclesDistance() const {
    const std::array<int, 4> p = SpacingShares(CurrentScore());
    const std::vector<int32_t> list = GenerateObstaclesList(p[0], p[1], p[2], p[3]);
    return list[size_t(rv::random::Range(0, int(list.size())))];
}

// A larger share makes its length rarer, since that many of the 100 rounds skip it. Shares of 15,
// 25, 35 and 25 give 85 threes, 75 fours, 65 sixes and 75 eights: 300 entries, of which a 3 is
// drawn with a chance of 85/300, about 28 %.
std::vector<int32_t> DriveGameController::GenerateObstaclesList(int tiny, int small, int medium, int big) {
    std::vector<int32_t> list;
    list.reserve(400);
    for (int i = 0; i < 100; ++i) {
        if (i >= tiny) list.push_back(3);
        if (i >= small) list.push_back(4);
        if (i >= medium) list.push_back(6);
        if (i >= big) list.push_back(8);
    }
    return list;
}

// With a count of 1 both ends are the same tile; with 0 they keep the values of the stretch
// before.
void DriveGameController::GenerateSpaceBetweenObstacles(int count) {
    for (int i = 0; i < count; ++i) {
        const rv::Vec2 p = GenerateGround();
        if (i == 0) firstFreeSpaceGroundPos = p;
        if (i == count - 1) lastFreeSpaceGroundPos = p;
    }
}

// The copy is activated here, so a template may itself be kept inactive in the scene. A template
// that does not resolve gives null, and the callers then leave the course as it was.
rv::GameObject* DriveGameController::MakePiece(const rv::Handle<rv::GameObject>& templ) {
    const rv::GameObject* t = templ.Get();
    if (!t) return nullptr;
    rv::GameObject& copy = gameObject().world().Instantiate(*t);
    copy.SetActive(true);
    return &copy;
}

rv::Vec2 DriveGameController::GenerateGround() {
    rv::GameObject* tile = MakePiece(groundGO);
    if (!tile) return {};
    const rv::Vec2 ground = GetGroundPosition();
    rv::Vec3 p{ground.x, ground.y, 0};
    if (!obstacles.empty()) {
        const rv::GameObject& last = *obstacles.back();
        // Centres are half of each width apart, so the edges meet. With a last piece at x = 10 and
        // both widths 2, the new tile goes to 10 + 1 + 1 = 12.
        p.x = last.transform().position().x + RenderedWidth(last) / 2 + RenderedWidth(*tile) / 2;
    }
    tile->transform().SetPosition(p);
    obstacles.emplace_back(tile);
    return {p.x, p.y};
}

rv::Vec2 DriveGameController::GetGroundPosition() {
    const rv::Camera* cam = rv::Camera::Main();
    if (!cam) return {0, Utilities::GetScreenSize().y / kGroundHeightDivisor};
    // The height is taken in pixels and then turned into world units: on a screen 1000 pixels high
    // the road lies at pixel 400 from the bottom.
    const rv::Vec3 p = cam->ScreenToWorldPoint({0, float(rv::Screen::Height()) / kGroundHeightDivisor});
    return {p.x, p.y};
}

bool DriveGameController::IsShowBestScoreLabel() const {
    const int b = Utilities::GetBestLocalScore();
    // With a best of 5 the label is placed behind the sixth group; with no best yet it is never
    // placed.
    return b > 0 && generatedObstaclesCount == b + 1 && !alreadyDisplayedHighscoreLabel;
}

void DriveGameController::ShowDriveTutorial() {
    if (RetryCanvas* c = retryCanvasController.Get()) c->ShowTutorialMessage(true);
}

void DriveGameController::GenerateCoinsIfNeeded() {
    generateCoinsTimeLeft -= rv::Time::DeltaTime();
    if (generateCoinsTimeLeft > 0) return;
    // The timer is set again before the generator is tested, so a scene without coins does not
    // come back here every frame.
    generateCoinsTimeLeft = rv::random::Range(kCoinsGenerationMinLimit, kCoinsGenerationMaxLimit);
    if (!coinGenerator) return;
    const rv::Vec2 p{2 * Utilities::GetScreenSize().x, GetGroundPosition().y + kCoinHeight};
    // Each of the four patterns is equally likely. Wide blocks are 4 to 6 by 2 to 3 coins and tall
    // ones 2 to 3 by 4 to 6; only blocks are given the ceiling.
    switch (rv::random::Range(0, 4)) {
        case 0: coinGenerator->GenerateLineCoin(p, kCoinStep, kLineCoins); break;
        case 1: {  // a wide block
            const int width = rv::random::Range(4, 7);
            const int height = rv::random::Range(2, 4);
            coinGenerator->GenerateBlockCoin(p, kCoinStep, width, height, CoinCeiling());
            break;
        }
        case 2: {  // a tall block
            const int width = rv::random::Range(2, 4);
            const int height = rv::random::Range(4, 7);
            coinGenerator->GenerateBlockCoin(p, kCoinStep, width, height, CoinCeiling());
            break;
        }
        default: coinGenerator->GenerateWaveCoin(p, kCoinStep, kWaveLength); break;
    }
}

float DriveGameController::CoinCeiling() const {
    const RetryCanvas* screen = retryCanvasController.Get();
    const rv::Camera* cam = rv::Camera::Main();
    if (!screen || !cam) return std::numeric_limits<float>::infinity();
    return cam->ScreenToWorldPoint({0, screen->GetHUDBottomScreenY()}).y - kCoinGapUnderHUD;
}

void DriveGameController::GeneratePerksIfNeeded() {
    generatePerkTimeLeft -= rv::Time::DeltaTime();
    if (generatePerkTimeLeft > 0) return;
    generatePerkTimeLeft = rv::random::Range(kPerkMinDelay, kPerkMaxDelay);
    const int t = rv::random::Range(0, 3);
    const PerkType type = t == 0 ? PerkTypeMagnet : t == 1 ? PerkTypeDefence : PerkTypeX2;
    if (perkGenerator)
        perkGenerator->GeneratePerk(type, {2 * Utilities::GetScreenSize().x, GetGroundPosition().y + kPerkHeight});
}

void DriveGameController::OnTriggerEnter2D(rv::Collider2D& other) {
    rv::GameObject& go = other.eventTarget();
    // An object may touch the trigger again before its destruction is carried out; stopping here
    // keeps it from being handled twice.
    if (go.IsDestroying()) return;
    const std::string& tag = go.tag();
    if (tag == Tags::kWater || tag == Tags::kWall || tag == Tags::kGround) {
        // A point for the first obstacle that follows road: a pool scores once, however long.
        if (tag != Tags::kGround && lastDestroyedGameObjectTag == Tags::kGround) {
            MusicBox::PlaySound(SoundNames::kPlusOne, 0, 0.05f);
            if (RetryCanvas* c = retryCanvasController.Get()) c->IncrementCurrentScore();
            if (rv::GameObject* plus = plusOneGO.Get())
                if (auto* anim = plus->GetComponent<rv::Animator>()) anim->Restart("PlusOneAppearance");
        }
        // This must come after the test above, which compares with the piece before. The tags
        // ground, water, water, ground, wall score at the first water and at the wall, two points
        // in all.
        lastDestroyedGameObjectTag = tag;
        // Handles that no longer resolve are dropped along with this piece, so they do not inflate
        // the count that decides when a new group is laid.
        obstacles.erase(std::remove_if(obstacles.begin(), obstacles.end(),
                                       [&](const rv::Handle<rv::GameObject>& h) { return !h || h.Get() == &go; }),
                        obstacles.end());
    } else {
        // The object may be in either list or in neither, so both are asked before it is destroyed
        // below.
        Utilities::coins.Remove(go);
        Utilities::perks.Remove(go);
    }
    go.world().Destroy(go);
}

// --- Obstacle routines ------------------------------------------------------------------------

void DriveGameController::StandOnLastPiece(const rv::Handle<rv::GameObject>& templ, bool insertBeforeLast) {
    if (obstacles.empty()) return;
    const rv::Vec3 at = obstacles.back()->transform().position();
    rv::GameObject* piece = MakePiece(templ);
    if (!piece) return;
    piece->transform().SetPosition({at.x, at.y, 0});
    // Put before the tile, the piece leaves the tile as the anchor; appended, its own width places
    // what follows. With a tile of width 2 at x = 10 and a piece of width 3, the next tile of
    // width 2 goes to 12 in the first case and to 12.5 in the second.
    if (insertBeforeLast)
        obstacles.emplace(obstacles.end() - 1, piece);
    else
        obstacles.emplace_back(piece);
}

void DriveGameController::GenerateWater() {
    if (obstacles.empty()) return;
    const rv::GameObject& last = *obstacles.back();
    const rv::Vec3 at = last.transform().position();
    const float lastWidth = RenderedWidth(last);
    rv::GameObject* tile = MakePiece(waterGO);
    if (!tile) return;
    // The height is copied from the last piece, so a pool stays level with the road it continues.
    tile->transform().SetPosition({at.x + lastWidth / 2 + RenderedWidth(*tile) / 2, at.y, 0});
    obstacles.emplace_back(tile);
}

void DriveGameController::GeneratePotHole() {
    if (obstacles.empty()) return;
    const rv::Handle<rv::GameObject>* holes[] = {&potHole1GO, &potHole2GO, &potHole3GO, &potHole4GO};
    StandOnLastPiece(*holes[rv::random::Range(0, 4)], false);
}

void DriveGameController::GenerateConcrete() {
    if (obstacles.empty()) return;
    const rv::Handle<rv::GameObject>* blocks[] = {&concrete1GO, &concrete2GO, &concrete3GO};
    StandOnLastPiece(*blocks[rv::random::Range(0, 3)], false);
}

void DriveGameController::GenerateWall() { StandOnLastPiece(wallGO, false); }
void DriveGameController::GenerateRecycleBin() { StandOnLastPiece(recycleBinGO, false); }
void DriveGameController::GenerateTree() { StandOnLastPiece(treeGO, false); }
void DriveGameController::GenerateStone() { StandOnLastPiece(stoneGO, true); }
void DriveGameController::GenerateStone2() { StandOnLastPiece(stone2GO, true); }
void DriveGameController::GenerateWallBig() { StandOnLastPiece(wallBigGO, true); }
void DriveGameController::GenerateWallBig2() { StandOnLastPiece(wallBig2GO, true); }

void DriveGameController::RemapReferences(const rv::CloneMap& map) {
    // Only the handles named here go through the map, so a new scene reference has to be added to
    // this list as well. `obstacles` is left out; Start empties it.
    for (rv::Handle<rv::GameObject>* h :
         {&groundGO, &wallGO,     &wallBigGO,  &waterGO,      &potHole1GO, &potHole2GO,  &potHole3GO,  &potHole4GO,
          &stoneGO,  &stone2GO,   &wallBig2GO, &recycleBinGO, &treeGO,     &concrete1GO, &concrete2GO, &concrete3GO,
          &coinGO,   &newscoreGO, &perkGO,     &plusOneGO,    &downtownGO, &hopperGO})
        *h = map.Remap(*h);
    retryCanvasController = map.Remap(retryCanvasController);
    highscoreLabelSR = map.Remap(highscoreLabelSR);
}

}  // namespace rovanta
