#include "game/services/LocalLeaderboard.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/RunTable.h"
#include "engine/store/ScoreTable.h"
#include "game/core/progress/ProgressStore.h"
#include "game/services/LeaderboardScreen.h"

namespace rovanta {
namespace {
std::function<void()>& Screen() {
    static std::function<void()> open;
    return open;
}
}  // namespace

void LocalLeaderboard::SignIn(Result done) {
    if (offline_) {
        RV_LOG_INFO("SOCIAL", "sign-in failed: this run is offline");
        signedIn_ = false;
    } else {
        if (!signedIn_) RV_LOG_INFO("SOCIAL", "signed in to the local leaderboards");
        signedIn_ = true;
    }
    if (done) done(signedIn_);
}

void LocalLeaderboard::ReportScore(const std::string& leaderboardId, int64_t score, Result done) {
    // A board with no name does not exist on any service.
    bool ok = signedIn_ && !leaderboardId.empty();
    if (ok) {
        // The run waits for the best score's save, so the two land together.
        rv::RunTable runs(rv::Prefs::Store(), kRunsTableName, kListedRuns);
        runs.Add(leaderboardId, score, progress::UtcNow());
        rv::ScoreTable table(rv::Prefs::Store(), kTableName);
        ok = table.ReportHighest(leaderboardId, score);
    }
    if (done) done(ok);
}

void LocalLeaderboard::ShowLeaderboards() {
    if (Screen()) {
        Screen()();
    } else if (rv::World* world = rv::World::CurrentOrNull()) {
        LeaderboardScreen::Open(*world);
    } else {
        RV_LOG_WARN("SOCIAL", "no scene to show the leaderboards in");
    }
}

std::optional<int64_t> LocalLeaderboard::BestScore(const std::string& leaderboardId) {
    rv::ScoreTable table(rv::Prefs::Store(), kTableName);
    return table.Get(leaderboardId);
}

std::vector<LocalLeaderboard::Entry> LocalLeaderboard::BestRuns(const std::string& leaderboardId) {
    rv::RunTable runs(rv::Prefs::Store(), kRunsTableName, kListedRuns);
    std::vector<Entry> list;
    const std::optional<int64_t> best = BestScore(leaderboardId);
    const std::vector<rv::RunTable::Run> dated = runs.Best(leaderboardId);
    if (best && (dated.empty() || *best > dated.front().score)) list.push_back({*best, std::nullopt});
    for (const rv::RunTable::Run& r : dated) {
        if (list.size() >= size_t(kListedRuns)) break;
        list.push_back({r.score, r.time});
    }
    return list;
}

void LocalLeaderboard::SetScreen(std::function<void()> open) { Screen() = std::move(open); }

}  // namespace rovanta
