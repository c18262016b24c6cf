#include "game/services/LocalLeaderboard.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/ScoreTable.h"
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

void LocalLeaderboard::SetScreen(std::function<void()> open) { Screen() = std::move(open); }

}  // namespace rovanta
