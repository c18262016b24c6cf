#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

namespace fs = std::filesystem;

// An asset root of its own with one text inside and one secret beside it.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetEchoToStderr(std::getenv("ROVANTA_TEST_LOG") != nullptr);
        log::ResetProblemCount();
        savedRoot = paths::AssetRoot();
        root = dir.path() + "/assets";
        fs::create_directories(root + "/Shop Scene");
        std::ofstream(root + "/Shop Scene/skins", std::ios::binary) << "a;b\nc;d\n";
        std::ofstream(dir.path() + "/secret.txt") << "not a resource";
        paths::SetAssetRoot(root);
        Resources::ClearCache();
    }
    void TearDown() override {
        paths::SetAssetRoot(savedRoot);
        Resources::ClearCache();
    }
    test::TempDir dir;
    std::string root, savedRoot;
};

TEST_F(ResourcesTest, ATextLoadsOnceAndIsCached) {
    const std::string* text = Resources::LoadText("Shop Scene/skins");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "a;b\nc;d\n");
    // Changed on disk: the cached text is what the game keeps reading.
    std::ofstream(root + "/Shop Scene/skins") << "changed";
    EXPECT_EQ(Resources::LoadText("Shop Scene/skins"), text);
    EXPECT_EQ(*Resources::LoadText("Shop Scene/skins"), "a;b\nc;d\n");
    EXPECT_EQ(log::ProblemCount(), 0);
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootOrNameNothingYieldNothingWithOneLine) {
    fs::create_symlink(dir.path() + "/secret.txt", root + "/link.txt");
    const std::string cases[] = {
        "../secret.txt",
        "Shop Scene/../../secret.txt",
        dir.path() + "/secret.txt",  // absolute
        "link.txt",                  // a link inside the root that points out of it
        "Shop Scene/missing",
        "Shop Scene",  // a folder is not a text
        "",
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        log::ResetProblemCount();
        EXPECT_EQ(Resources::LoadText(path), nullptr);
        EXPECT_EQ(Resources::LoadText(path), nullptr);
        EXPECT_EQ(log::ProblemCount(), 1);  // once, not on every ask
        std::string out = "stale";
        EXPECT_FALSE(paths::ResolveAsset(path, out, /*quiet=*/true));
        EXPECT_EQ(out, "");
    }
}

TEST_F(ResourcesTest, ResolveGivesTheFileInsideTheRoot) {
    std::string out;
    ASSERT_TRUE(paths::ResolveAsset("Shop Scene/skins", out));
    EXPECT_TRUE(fs::equivalent(out, root + "/Shop Scene/skins"));
    // Dots that stay inside are fine; a link that stays inside is fine.
    fs::create_symlink(root + "/Shop Scene/skins", root + "/inner-link");
    EXPECT_TRUE(paths::ResolveAsset("./Shop Scene/skins", out));
    EXPECT_TRUE(paths::ResolveAsset("inner-link", out));
    EXPECT_EQ(log::ProblemCount(), 0);
}

TEST_F(ResourcesTest, EachAssetRootHasItsOwnTexts) {
    ASSERT_NE(Resources::LoadText("Shop Scene/skins"), nullptr);
    const std::string other = dir.path() + "/other";
    fs::create_directories(other);
    paths::SetAssetRoot(other);
    EXPECT_EQ(Resources::LoadText("Shop Scene/skins"), nullptr);
}

}  // namespace
}  // namespace rv
