// The pace of a run as a returning player meets it: how soon the first obstacle comes into view, and
// how far apart obstacles come at the start speed.
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/Tags.h"
#include "tests/game/drive/DriveSceneFixture.h"

namespace rovanta::test {
namespace {

// An obstacle group as it lies on the course: its left and right edges in course units (world x
// plus the distance scrolled so far) and the second it was laid.
struct Group {
    float left, right, laidAt;
};

class Pace : public DriveSceneTest {
protected:
    // The groups laid in `seconds` of a run held at the start speed, the hopper out of the way.
    // Pieces less than two tiles apart belong to one group (a group's pieces stand a tile apart at
    // most; free ground is three tiles or more).
    std::vector<Group> GroupsOfARun(uint32_t seed, float seconds) {
        rv::random::Seed(seed);
        StartScene();
        auto& d = driver();
        d.lastSpeedUpIndex = int(DriveGameController::kSpeedUpTable.size());
        hopperGO().transform().SetPosition({1, 60, 0});
        const float tile = DriveGameController::RenderedWidth(*d.obstacles.front());
        struct Piece {
            float left, right, laidAt;
        };
        std::vector<Piece> pieces;
        std::vector<rv::Handle<rv::GameObject>> seen;
        float scrolled = 0;
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            for (auto& h : d.obstacles) {
                const rv::GameObject* go = h.Get();
                if (!go || go->tag() == Tags::kGround || std::find(seen.begin(), seen.end(), h) != seen.end()) continue;
                seen.push_back(h);
                const float x = go->transform().position().x + scrolled,
                            half = DriveGameController::RenderedWidth(*go) / 2;
                pieces.push_back({x - half, x + half, float(frame) * kFrame});
            }
            Frames(1);
            scrolled += DriveGameController::currentHopperSpeed * kFrame;
        }
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
        std::vector<Group> groups;
        for (const Piece& p : pieces) {
            if (!groups.empty() && p.left - groups.back().right < 2 * tile) {
                groups.back().right = std::max(groups.back().right, p.right);
                continue;
            }
            groups.push_back({p.left, p.right, p.laidAt});
        }
        return groups;
    }
};

TEST_F(Pace, TheFirstObstacleIsInViewWithinTwoSecondsAndTheFreeRoadAfterEachIsOneToFourSeconds) {
    const float speed = DriveGameController::kSpeedUpTable[0].hopperSpeed;
    const float viewEnd = Utilities::GetScreenSize().x;
    std::vector<float> firsts, apart, freeRoad;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        const std::vector<Group> g = GroupsOfARun(seed, 90);
        ASSERT_GE(g.size(), 20u) << "seed " << seed;
        // In view once laid and once its left edge has come past the view's right edge.
        firsts.push_back(std::max(g[0].laidAt, (g[0].left - viewEnd) / speed));
        for (size_t i = 1; i < g.size(); ++i) {
            apart.push_back((g[i].left - g[i - 1].left) / speed);
            freeRoad.push_back((g[i].left - g[i - 1].right) / speed);
        }
    }
    auto mean = [](const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0f) / float(v.size()); };
    auto [firstMin, firstMax] = std::minmax_element(firsts.begin(), firsts.end());
    auto [apartMin, apartMax] = std::minmax_element(apart.begin(), apart.end());
    auto [freeMin, freeMax] = std::minmax_element(freeRoad.begin(), freeRoad.end());
    std::printf(
        "first obstacle in view after %.2f to %.2f s; obstacles %.2f to %.2f s apart (mean %.2f), "
        "free road between them %.2f to %.2f s (mean %.2f)\n",
        *firstMin, *firstMax, *apartMin, *apartMax, mean(apart), *freeMin, *freeMax, mean(freeRoad));
    EXPECT_LE(*firstMax, 2.0f);
    // The shortest free ground leaves about a second between obstacles, the longest under four;
    // mostly about two.
    EXPECT_GE(*apartMin, 0.9f);
    EXPECT_LE(*freeMax, 4.0f);
    EXPECT_LE(mean(freeRoad), 2.5f);
}

}  // namespace
}  // namespace rovanta::test
