#include "game/services/SocialBox.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessInstance.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "game/services/LocalLeaderboard.h"

namespace rovanta {
namespace {
bool gOffline = false;
std::unique_ptr<LeaderboardService> gService;

// The service in charge, or null before the first sign-in made one the provider.
LeaderboardService* Service() { return gService.get(); }

LeaderboardService& ActivatePlatformService() {
    // The desktop's own service stands in for the phone services, which this build cannot reach.
    if (!gService) gService = std::make_unique<LocalLeaderboard>(gOffline);
    return *gService;
}
}  // namespace

rv::Handle<SocialBox> SocialBox::instance;

void SocialBox::Awake() {
    // A scene entered again brings its own copy; the first one stays in charge.
    if (!rv::ClaimProcessInstance(*this, instance)) return;
    AuthorizeIfNeeded([](bool) {});
}

bool SocialBox::IsSignedIn() { return Service() && Service()->IsSignedIn(); }

void SocialBox::AuthorizeIfNeeded(std::function<void(bool success)> callback) {
    if (IsSignedIn()) {
        if (callback) callback(true);
        return;
    }
    ActivatePlatformService().SignIn([cb = std::move(callback)](bool ok) {
        if (cb) cb(ok);
    });
}

void SocialBox::ShowLeaderboards(std::function<void(bool success)> callback) {
    AuthorizeIfNeeded([cb = std::move(callback)](bool success) {
        if (cb) cb(success);
        if (success && Service()) Service()->ShowLeaderboards();
    });
}

std::string SocialBox::GetLeaderboardId(bool isDriveMode) {
    switch (rv::Input::Platform()) {
        case rv::RuntimePlatform::IOS: return isDriveMode ? Constants::DriveBestScoreKey : Constants::FerryBestScoreKey;
        case rv::RuntimePlatform::Android: return isDriveMode ? kAndroidDriveLeaderboardId : kAndroidFerryLeaderboardId;
        case rv::RuntimePlatform::Desktop: return isDriveMode ? kDesktopDriveLeaderboardId : kDesktopFerryLeaderboardId;
    }
    return {};
}

void SocialBox::UpdateLeaderboardScore(int64_t score) {
    if (!IsSignedIn()) return;
    const std::string id = GetLeaderboardId(Utilities::currentGameMode == GameModeDrive);
    Service()->ReportScore(id, score, [](bool ok) {
        if (ok)
            RV_LOG_INFO("SOCIAL", "Successfully reported leaderboard score");
        else
            RV_LOG_WARN("SOCIAL", "Failed to report leaderboard score");
    });
}

void SocialBox::SetOfflineForThisRun(bool offline) {
    gOffline = offline;
    // A provider made earlier answers the next sign-in with the new setting.
    if (gService && !gService->IsSignedIn() && dynamic_cast<LocalLeaderboard*>(gService.get()))
        gService = std::make_unique<LocalLeaderboard>(gOffline);
}

void SocialBox::ResetForTests() {
    instance.Reset();
    gOffline = false;
    gService.reset();
}

}  // namespace rovanta
