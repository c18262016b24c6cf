#pragma once
// What the game asks of a platform's leaderboard service. Results come back through callbacks on
// the main thread.
#include <cstdint>
#include <functional>
#include <string>

namespace rovanta {

class LeaderboardService {
public:
    using Result = std::function<void(bool success)>;
    virtual ~LeaderboardService() = default;
    virtual bool IsSignedIn() const = 0;
    /// Asks the service to sign the local player in.
    virtual void SignIn(Result done) = 0;
    /// Reports a score to the leaderboard `leaderboardId`.
    virtual void ReportScore(const std::string& leaderboardId, int64_t score, Result done) = 0;
    /// Opens the service's screen of all leaderboards.
    virtual void ShowLeaderboards() = 0;
};

}  // namespace rovanta
