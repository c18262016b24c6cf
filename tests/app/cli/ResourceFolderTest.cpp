#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ResourceFolder.h"
#include "tests/support/Fixtures.h"

namespace rovanta {
namespace {

namespace fs = std::filesystem;

// A folder that holds the texts counts as the resources.
void MakeResources(const fs::path& dir) { fs::create_directories(dir / "Localization"); }

TEST(ResourceFolder, FoundFromTheBinaryInEveryLayout) {
    const struct {
        const char* name;
        const char* binary;     // under the scratch folder
        const char* resources;  // a folder made there ("" for none)
        bool texts;             // and the texts in it
        const char* installed;  // the installed place, relative to the binary's folder
        const char* expected;   // found ("" for none)
    } cases[] = {
        {"an install", "usr/bin/rovanta", "usr/share/rovanta", true, "../share/rovanta", "usr/share/rovanta"},
        {"Debian's layout for games", "usr/games/rovanta", "usr/share/games/rovanta", true, "../share/games/rovanta",
         "usr/share/games/rovanta"},
        {"a build", "build/app/rovanta", "build/assets", true, "../share/rovanta", "build/assets"},
        {"neither", "opt/rovanta/bin/rovanta", "", false, "../share/rovanta", ""},
        // A folder without the texts is not the game's (a source tree's drawings, someone's "assets").
        {"an unrelated assets folder", "tools/bin/rovanta", "tools/assets", false, "../share/rovanta", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rv::test::TempDir tmp;
        const fs::path root = tmp.path();
        fs::create_directories((root / c.binary).parent_path());
        if (*c.resources) fs::create_directories(root / c.resources / (c.texts ? "Localization" : ""));
        std::string searched;
        const std::string found = FindResourceFolder(root / c.binary, c.installed, searched);
        if (*c.expected) {
            EXPECT_EQ(found, fs::weakly_canonical(root / c.expected).string());
        } else {
            EXPECT_EQ(found, "");
            // The message names both places looked at, as plain paths.
            const fs::path bin = (root / c.binary).parent_path();
            EXPECT_EQ(searched, (bin / c.installed).lexically_normal().string() + ", " +
                                    (bin.parent_path() / "assets").lexically_normal().string());
        }
    }
}

TEST(ResourceFolder, TheInstalledPlaceComesBeforeABuildBesideIt) {
    // A prefix that also holds a build folder's "assets" beside bin/: the install wins.
    rv::test::TempDir tmp;
    const fs::path root = tmp.path();
    MakeResources(root / "share/rovanta");
    MakeResources(root / "assets");
    std::string searched;
    EXPECT_EQ(FindResourceFolder(root / "bin/rovanta", "../share/rovanta", searched),
              fs::weakly_canonical(root / "share/rovanta").string());
}

}  // namespace
}  // namespace rovanta
