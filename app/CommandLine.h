#pragma once
// The game's command line.
#include <cstdint>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Runtime.h"

namespace rovanta {

struct CommandLine {
    rv::RunOptions run;
    std::string scene;        // empty: the game's opening scene
    bool hasSeed = false;
    uint64_t seed = 0;
    bool autopilot = false;
    bool offline = false;     // leaderboard sign-in fails
    rv::RuntimePlatform platform = rv::RuntimePlatform::Desktop;
    std::string dataDir;      // empty: the default data folder
    std::string assetDir;     // empty: beside the executable
    bool help = false;
    bool version = false;
};

/// Parses argv. On a bad argument returns false and sets `error`.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
const char* UsageText();

}  // namespace rovanta
