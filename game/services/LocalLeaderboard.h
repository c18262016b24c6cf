#pragma once
// The leaderboard service of the desktop: the player is signed in on this machine (unless the run is
// offline), the best score of each leaderboard id is kept in a table of its own beside the
// preferences, and its screen is the game's own leaderboard panel.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/services/LeaderboardService.h"

namespace rovanta {

class LocalLeaderboard final : public LeaderboardService {
public:
    /// The store table that holds the scores.
    static constexpr const char* kTableName = "leaderboard";

    /// Sign-in fails while `offline` (the --offline switch), so the failure path can be seen.
    explicit LocalLeaderboard(bool offline) : offline_(offline) {}

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(Result done) override;
    /// Keeps the higher of `score` and the stored best of `leaderboardId`.
    void ReportScore(const std::string& leaderboardId, int64_t score, Result done) override;
    /// Opens the screen set by SetScreen, or else the game's LeaderboardScreen in the current world.
    void ShowLeaderboards() override;

    /// The best score stored under `leaderboardId`, none when nothing was reported.
    static std::optional<int64_t> BestScore(const std::string& leaderboardId);
    /// Another screen to open instead of LeaderboardScreen; empty goes back to it.
    static void SetScreen(std::function<void()> open);

private:
    bool offline_;
    bool signedIn_ = false;
};

}  // namespace rovanta
