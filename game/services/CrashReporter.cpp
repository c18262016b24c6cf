#include "game/services/CrashReporter.h"

#include "engine/core/Log.h"
#include "engine/platform/FatalSignalReport.h"
#include "game/core/Version.h"

namespace rovanta {

bool CrashReporter::Initialize(const std::string& reportPath) {
    if (!rv::FatalSignalReport::Available()) {
        RV_LOG_INFO("CRASH", "no crash report on this platform: a crash shows in the browser's console");
        return false;
    }
    const rv::FatalSignalReport::Status status = rv::FatalSignalReport::Install(reportPath, std::string("Rovanta ") +
                                                                                                kVersion + " crashed");
    if (!status.ok)
        RV_LOG_ERROR("CRASH", "crash reporter not started: status %d (%s)", status.code, status.reason.c_str());
    return status.ok;
}

void CrashReporter::Shutdown() { rv::FatalSignalReport::Uninstall(); }

}  // namespace rovanta
