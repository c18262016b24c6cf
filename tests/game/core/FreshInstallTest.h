#pragma once
// A fresh installation whose packaged texts (catalogues, language tables) each test writes itself
// into a temporary asset folder, beside a temporary data folder.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/store/PrefsStore.h"
#include "game/core/Utilities.h"
#include "tests/support/GameTest.h"

namespace rovanta::test {

class FreshInstallTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rv::paths::SetDataDir(data.path());
        rv::paths::SetAssetRoot(assets.path());
        rv::Resources::ClearCache();
    }
    void TearDown() override {
        rv::Resources::ClearCache();
        GameTest::TearDown();
    }
    /// Writes a packaged text at `relative` (no extension) and forgets what was loaded before.
    void WriteAsset(const std::string& relative, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(assets.path()) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        rv::Resources::ClearCache();
    }
    rv::test::TempDir data, assets;
};

}  // namespace rovanta::test
