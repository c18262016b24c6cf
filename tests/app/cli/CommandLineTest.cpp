/*
 * Checks option parsing and path checking inside the test process, without starting the game. The
 * first two tests go through Parse, which turns a list of strings into the argument array that
 * ParseCommandLine takes. The last one fills in a CommandLine by hand, so CheckPaths and
 * CheckDataDir are tested apart from parsing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/support/Fixtures.h"

namespace rovanta {
namespace {

bool Parse(std::vector<std::string> args, CommandLine& cl, std::string& error) {
    // The program name goes in before any pointer is taken: argv points into these strings, and a
    // later insert could move them.
    args.insert(args.begin(), "rovanta");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseCommandLine(int(argv.size()), argv.data(), cl, error);
}

TEST(CommandLine, TakesWhatItDocuments) {
    CommandLine cl;
    std::string error;
    // The numbers sit at or beyond common limits: 9999999999 does not fit in 32 bits, and the seed
    // is 2^64 - 1, the largest 64-bit value.
    ASSERT_TRUE(Parse({"--headless", "--frames", "9999999999", "--seed", "18446744073709551615", "--window",
                       "7680x4320", "--scene", "DriveScene", "--stats"},
                      cl, error))
        << error;
    EXPECT_EQ(cl.run.frames, 9999999999L);
    EXPECT_EQ(cl.seed, UINT64_MAX);
    EXPECT_EQ(cl.run.windowWidth, 7680);
    EXPECT_EQ(cl.run.windowHeight, 4320);
    EXPECT_EQ(cl.scene, "DriveScene");
    EXPECT_EQ(cl.run.renderer, rv::RendererChoice::Unset);  // ROVANTA_RENDERER, then the guess
    const std::pair<const char*, rv::RendererChoice> renderers[] = {{"software", rv::RendererChoice::Software},
                                                                    {"accelerated", rv::RendererChoice::Accelerated},
                                                                    {"auto", rv::RendererChoice::Auto}};
    for (const auto& [name, choice] : renderers) {
        CommandLine r;
        ASSERT_TRUE(Parse({"--renderer", name}, r, error)) << error;
        EXPECT_EQ(r.run.renderer, choice) << name;
    }
}

// Anything but exactly what the help describes is refused, with a message naming the option.
TEST(CommandLine, RefusesValuesThatAreNotWhatTheyClaim) {
    // Many rows are near misses: 7681 is one more than the width accepted above, and the seed
    // 18446744073709551616 is 2^64, one too many. Signs and leading blanks are listed because C
    // functions such as strtol accept them.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "1280x720junk"},
        {"--window", "1280x"},
        {"--window", "x720"},
        {"--window", "16384x16384"},
        {"--window", "7681x100"},
        {"--window", "63x63"},
        {"--window", " 1280x720"},
        {"--window", "1280x+720"},
        {"--window", "99999999999999x5"},
        {"--frames", "-1"},
        {"--frames", "+5"},
        {"--frames", " 5"},
        {"--frames", "5x"},
        {"--frames", "99999999999999999999"},
        {"--seed", "-1"},
        {"--seed", "18446744073709551616"},
        {"--platform", "amiga"},
        {"--renderer", "opengl"},
        {"--renderer", "Software"},
        {"--renderer"},
        {"--frames"},
        {"--bogus"},
    };
    for (const auto& args : bad) {
        CommandLine cl;
        std::string error;
        EXPECT_FALSE(Parse(args, cl, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(CommandLine, FoldersItNamesMustBeThere) {
    rv::test::TempDir dir;
    // This subfolder makes "assets" pass as the game's resources; the scratch folder itself has no
    // such subfolder at its top and is refused.
    std::filesystem::create_directories(dir.path() + "/assets/Localization");
    struct Case {
        std::string assets, screenshot;
        bool ok;
    };
    // Each refused row leaves the other path empty, so it has a single cause. A screenshot file
    // need not exist yet, but its folder must, and the path may not name a folder.
    const std::vector<Case> cases = {
        {dir.path() + "/assets", dir.path() + "/shot.png", true},
        {"", "shot.png", true},
        {dir.path() + "/nowhere", "", false},
        {dir.path(), "", false},  // a folder, but not the game's resources
        {"", dir.path() + "/nowhere/shot.png", false},
        {"", dir.path(), false},
        {"", dir.path() + "/", false},
    };
    for (const Case& c : cases) {
        CommandLine cl;
        cl.assetDir = c.assets;
        cl.run.screenshot = c.screenshot;
        std::string error;
        EXPECT_EQ(CheckPaths(cl, error), c.ok) << c.assets << " " << c.screenshot << ": " << error;
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
    std::string error;
    // Unlike the assets, the data folder may be missing beforehand.
    EXPECT_TRUE(CheckDataDir(dir.path() + "/data", error));
    EXPECT_FALSE(CheckDataDir(dir.path() + "/" + std::string(600, 'd'), error));
    EXPECT_NE(error.find("too long"), std::string::npos);
}

}  // namespace
}  // namespace rovanta
