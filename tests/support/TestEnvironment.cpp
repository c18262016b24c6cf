// Every test binary runs without a display or a sound card unless it asks for one itself: SDL is
// pointed at its dummy drivers before any test starts (a value already set in the environment wins).
#include <cstdlib>

namespace {
const bool kDummyDrivers = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
