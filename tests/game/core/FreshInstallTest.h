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
#include "tests/support/Fixtures.h"

namespace rovanta::test {

class FreshInstallTest : public rv::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        rv::paths::SetDataDir(data.path());
        rv::paths::SetAssetRoot(assets.path());
        rv::Prefs::Close();
        rv::Resources::ClearCache();
        Utilities::ResetForTests();
    }
    void TearDown() override {
        rv::Prefs::Close();
        rv::Resources::ClearCache();
        Utilities::ResetForTests();
        WorldTest::TearDown();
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
