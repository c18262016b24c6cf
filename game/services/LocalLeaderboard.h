#pragma once
// The leaderboard service of the desktop: the player is signed in on this machine (unless the run is
// offline), the best score of each leaderboard id is kept in a table of its own beside the
// preferences, the best few runs of each with the day they were played in another, and its screen
// is the game's own leaderboard card.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/services/LeaderboardService.h"

namespace rovanta {

class LocalLeaderboard final : public LeaderboardService {
public:
    /// The store table that holds the best score of each leaderboard.
    static constexpr const char* kTableName = "leaderboard";
    /// The store table that holds the best runs of each leaderboard with their times.
    static constexpr const char* kRunsTableName = "leaderboard_runs";
    /// How many runs of each leaderboard are kept and listed.
    static constexpr int kListedRuns = 5;

    /// A row of a leaderboard's list: a score and when it was played (seconds since the Unix epoch,
    /// UTC); no time for a best kept from before runs were dated.
    struct Entry {
        int64_t score = 0;
        std::optional<int64_t> time;
        bool operator==(const Entry&) const = default;
    };

    /// Sign-in fails while `offline` (the --offline switch), so the failure path can be seen.
    explicit LocalLeaderboard(bool offline) : offline_(offline) {}

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(Result done) override;
    /// Keeps the higher of `score` and the stored best of `leaderboardId`, and the run with the time
    /// now among the leaderboard's best runs, in one save.
    void ReportScore(const std::string& leaderboardId, int64_t score, Result done) override;
    /// Opens the screen set by SetScreen, or else the game's LeaderboardScreen in the current world.
    void ShowLeaderboards() override;

    /// The best score stored under `leaderboardId`, none when nothing was reported.
    static std::optional<int64_t> BestScore(const std::string& leaderboardId);
    /// The best runs of `leaderboardId`, best first, at most kListedRuns. A best score above every
    /// dated run (one reported before runs were dated) leads the list without a time.
    static std::vector<Entry> BestRuns(const std::string& leaderboardId);
    /// Another screen to open instead of LeaderboardScreen; empty goes back to it.
    static void SetScreen(std::function<void()> open);

private:
    bool offline_;
    bool signedIn_ = false;
};

}  // namespace rovanta
