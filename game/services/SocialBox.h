#pragma once
// The leaderboards as the game sees them. One SocialBox lives for the whole process: the first one
// made keeps itself across scene loads and signs the player in; a copy that a later scene brings
// removes itself at once.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rovanta {

class LeaderboardService;

class SocialBox : public rv::ComponentT<SocialBox> {
public:
    /// The live SocialBox; empty until the first one wakes.
    static rv::Handle<SocialBox> instance;

    void Awake() override;

    /// Calls `callback(true)` at once when signed in; otherwise makes the platform's service the
    /// provider, asks it to sign in and passes its answer on. Every call while signed out tries again.
    static void AuthorizeIfNeeded(std::function<void(bool success)> callback);
    /// Signs in if needed, calls `callback(success)`, then on success opens the leaderboard screen.
    static void ShowLeaderboards(std::function<void(bool success)> callback);
    /// The leaderboard of a mode on the running platform: the store names on iOS, the ids the
    /// service issued on Android and on the desktop.
    static std::string GetLeaderboardId(bool isDriveMode);
    /// Reports the run's score to the leaderboard of the current mode while signed in (no sign-in is
    /// attempted); the outcome goes to the debug log.
    static void UpdateLeaderboardScore(int64_t score);
    static bool IsSignedIn();

    /// Makes sign-in fail for the rest of this run (the --offline switch). Takes effect on the next
    /// sign-in attempt.
    static void SetOfflineForThisRun(bool offline);
    /// Signed out, no instance, online (tests).
    static void ResetForTests();

    // Ids the services issued for the two boards.
    static constexpr const char* kAndroidDriveLeaderboardId = "CgkIu8Ps2ZMZEAIQAQ";
    static constexpr const char* kAndroidFerryLeaderboardId = "CgkIu8Ps2ZMZEAIQAg";
    static constexpr const char* kDesktopDriveLeaderboardId = "local.rovanta.drive";
    static constexpr const char* kDesktopFerryLeaderboardId = "local.rovanta.ferry";
};

}  // namespace rovanta
