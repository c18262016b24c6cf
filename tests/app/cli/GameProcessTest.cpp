// The game as a script, a service manager or a player starts it: real processes on real folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/Fixtures.h"
#include "tests/support/Process.h"

namespace rv {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

const std::string kGame = ROVANTA_APP_PATH;

// A run that goes on until it is stopped.
std::vector<std::string> EndlessDrive(const std::string& dataDir, const std::string& frames = "100000000") {
    return {kGame, "--headless", "--scene", "DriveScene", "--autopilot", "--seed",
            "7",   "--frames",   frames,    "--stats",    "--data-dir",  dataDir};
}

long StatsValue(const std::string& out, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("\"" + name + "\":(-?[0-9]+)"))) return -1;
    return std::stol(m[1]);
}

std::optional<long> StoredCoins(const std::string& dataDir) {
    sqlite3* db = nullptr;
    std::optional<long> coins;
    if (sqlite3_open_v2((dataDir + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'CoinsCountKey'", -1, &s, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            coins = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return coins;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Ctrl-C and SIGTERM (what timeout and service managers send) end a headless run at the end of the
// frame: it saves, prints its figures and exits. A frame count too large to reserve anything for
// runs like any other.
TEST(GameProcess, StopSignalsEndARunPolitely) {
    for (const auto& [sig, frames] : std::vector<std::pair<int, std::string>>{{SIGTERM, "100000000"},
                                                                              {SIGINT, "100000000"},
                                                                              {SIGTERM, "9999999999"}}) {
        SCOPED_TRACE("signal " + std::to_string(sig) + ", frames " + frames);
        test::TempDir dir;
        ChildProcess game(EndlessDrive(dir.path() + "/data", frames));
        ASSERT_TRUE(game.WaitForOutput("first frame presented", 20)) << game.Err();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        game.Signal(sig);
        EXPECT_EQ(game.Wait(20), 0) << game.Err();
        const std::string out = game.Out();
        ASSERT_NE(out.find("{\"stats\":"), std::string::npos) << game.Err();
        EXPECT_GT(StatsValue(out, "frames"), 0);
        EXPECT_EQ(StoredCoins(dir.path() + "/data").value_or(0), StatsValue(out, "coins")) << "saved before exit";
    }
}

// A second game on a folder in use stops before it changes anything, says why on standard error and
// exits with a status of its own; the first plays on and keeps every coin.
TEST(GameProcess, ASecondGameOnOneDataFolderChangesNothing) {
    test::TempDir dir;
    const std::string data = dir.path() + "/data";
    ChildProcess first(EndlessDrive(data));
    ASSERT_TRUE(first.WaitForOutput("first frame presented", 20)) << first.Err();
    const std::string logBefore = ReadAll(data + "/log.txt");

    ChildProcess second({kGame, "--headless", "--frames", "300", "--stats", "--data-dir", data});
    EXPECT_EQ(second.Wait(20), 3);
    EXPECT_NE(second.Err().find("already running with this data folder"), std::string::npos) << second.Err();
    EXPECT_NE(second.Err().find(std::to_string(first.Pid())), std::string::npos) << "names the game that holds it";
    EXPECT_EQ(second.Out().find("{\"stats\":"), std::string::npos);

    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.Signal(SIGTERM);
    ASSERT_EQ(first.Wait(20), 0);
    EXPECT_EQ(Count(ReadAll(data + "/log.txt"), "start: data"), 1u) << "the second game wrote nothing to the log";
    EXPECT_EQ(StoredCoins(data).value_or(0), StatsValue(first.Out(), "coins"));

    // Once the first has gone, the folder is free again.
    ChildProcess third({kGame, "--headless", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(third.Wait(20), 0) << third.Err();
}

// Bad paths are refused with status 2 before any work: no data folder is made, nothing is run.
TEST(GameProcess, BadPathsAreRefusedBeforeAnyWork) {
    test::TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::vector<std::vector<std::string>> cases = {
        {"--assets", dir.path() + "/nowhere"},
        {"--screenshot", dir.path() + "/nowhere/shot.png"},
        {"--window", "1280x720junk"},
        {"--window", "16384x16384", "--screenshot", dir.path() + "/big.png"},
        {"--data-dir", dir.path() + "/" + std::string(250, 'a') + "/" + std::string(250, 'b')},
    };
    for (std::vector<std::string> args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1].substr(0, 60));
        std::vector<std::string> argv = {kGame, "--headless", "--frames", "5", "--data-dir", data};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildProcess game(argv);
        EXPECT_EQ(game.Wait(20), 2);
        EXPECT_NE(game.Err().find("rovanta: "), std::string::npos);
        EXPECT_FALSE(fs::exists(data));
        EXPECT_FALSE(fs::exists(dir.path() + "/big.png"));
    }
}

// A mistyped scene is refused with status 2, and the message names the scenes there are.
TEST(GameProcess, AnUnknownSceneNamesTheScenesThereAre) {
    test::TempDir dir;
    ChildProcess game({kGame, "--headless", "--frames", "5", "--scene", "Drive", "--data-dir", dir.path() + "/data"});
    EXPECT_EQ(game.Wait(20), 2);
    const std::string err = game.Err();
    EXPECT_NE(err.find("rovanta: no scene named Drive"), std::string::npos) << err;
    for (const char* scene : {"MainScene", "DriveScene", "FerryScene"})
        EXPECT_NE(err.find(scene), std::string::npos) << err;
}

// A store another program holds: the run plays from a copy and says so once, also with --stats
// (which read the balance after the store had closed, and so opened it again).
TEST(GameProcess, AStoreTroubleIsReportedOnce) {
    test::TempDir dir;
    const std::string data = dir.path() + "/data";
    ChildProcess setup({kGame, "--headless", "--frames", "5", "--data-dir", data});
    ASSERT_EQ(setup.Wait(20), 0);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite").c_str(), &holder), SQLITE_OK);
    sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;", nullptr,
                 nullptr, nullptr);
    ChildProcess game({kGame, "--headless", "--frames", "30", "--stats", "--data-dir", data});
    EXPECT_EQ(game.Wait(20), 0);
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(Count(game.Err(), "progress cannot be saved"), 1u) << game.Err();
    EXPECT_NE(game.Out().find("{\"stats\":"), std::string::npos);
}

// A relative XDG_DATA_HOME is ignored, as the XDG rules say, and a line says where the data went.
TEST(GameProcess, ARelativeDataHomeIsIgnoredAndSaidSo) {
    test::TempDir home;
    ChildProcess game({kGame, "--headless", "--frames", "5"}, {"XDG_DATA_HOME=relative/data", "HOME=" + home.path()});
    EXPECT_EQ(game.Wait(20), 0);
    EXPECT_TRUE(fs::exists(home.path() + "/.local/share/rovanta/prefs.sqlite"));
    EXPECT_FALSE(fs::exists("relative"));
    const std::string err = game.Err();
    EXPECT_NE(err.find("XDG_DATA_HOME is not an absolute path"), std::string::npos) << err;
    EXPECT_NE(err.find(home.path() + "/.local/share/rovanta"), std::string::npos) << err;
}

}  // namespace
}  // namespace rv
