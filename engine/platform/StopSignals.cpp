#include "engine/platform/StopSignals.h"

#include <signal.h>

namespace rv::stopsignals {
namespace {
volatile sig_atomic_t gRequested = 0;
volatile sig_atomic_t gFreshStart = 0;
struct sigaction gOldInt, gOldTerm, gOldUsr1;
bool gInstalled = false;

// Only a flag: everything else waits for the end of the frame, on the main thread.
void OnStop(int sig) { gRequested = sig; }
void OnFreshStart(int) { gFreshStart = 1; }
}  // namespace

void Install() {
    if (gInstalled) return;
    gRequested = 0;
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    // One polite stop; the handler then goes back to the default, so a second signal ends the game.
    sa.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &sa, &gOldInt);
    sigaction(SIGTERM, &sa, &gOldTerm);
    // Any number of fresh starts.
    gFreshStart = 0;
    struct sigaction fresh {};
    fresh.sa_handler = OnFreshStart;
    sigemptyset(&fresh.sa_mask);
    fresh.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &fresh, &gOldUsr1);
    gInstalled = true;
}

void Uninstall() {
    if (!gInstalled) return;
    sigaction(SIGINT, &gOldInt, nullptr);
    sigaction(SIGTERM, &gOldTerm, nullptr);
    sigaction(SIGUSR1, &gOldUsr1, nullptr);
    gInstalled = false;
}

int Requested() { return gRequested; }

bool TakeFreshStart() {
    if (!gFreshStart) return false;
    gFreshStart = 0;
    return true;
}

}  // namespace rv::stopsignals
