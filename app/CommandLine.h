#pragma once
// The game's command line.
#include <cstdint>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Runtime.h"

namespace rovanta {

struct CommandLine {
    rv::RunOptions run;
    std::string scene;  // empty: the game's opening scene
    bool hasSeed = false;
    uint64_t seed = 0;
    bool autopilot = false;
    bool offline = false;      // leaderboard sign-in fails
    bool hasPlatform = false;  // --platform given (a browser otherwise chooses by its pointer)
    rv::RuntimePlatform platform = rv::RuntimePlatform::Desktop;
    std::string dataDir;   // empty: the default data folder
    std::string assetDir;  // empty: beside the executable
    bool help = false;
    bool version = false;
};

/// The largest window (and screenshot) the game makes: 8K. A window of 16384 x 16384 took 2.95 GB.
constexpr int kMaxWindowWidth = 7680;
constexpr int kMaxWindowHeight = 4320;
constexpr int kMinWindowSide = 64;
/// The longest data folder path the store can live in: SQLite's file names end at 512 bytes, and
/// its journals add to the store's name.
constexpr size_t kMaxDataDirBytes = 480;

/// Parses argv (no files are looked at). On a bad argument returns false and sets `error`.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
/// The folders the command line names: --assets must hold the game's resources, --screenshot's
/// folder must exist. False with `error` otherwise.
bool CheckPaths(const CommandLine& cl, std::string& error);
/// Whether the store can live in `dir` (its path is short enough). False with `error` otherwise.
bool CheckDataDir(const std::string& dir, std::string& error);
const char* UsageText();

}  // namespace rovanta
