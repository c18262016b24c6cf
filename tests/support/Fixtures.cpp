#include "tests/support/Fixtures.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"

namespace rv::test {

void WorldTest::SetUp() {
    log::SetEchoToStderr(std::getenv("ROVANTA_TEST_LOG") != nullptr);
    log::ResetProblemCount();
    paths::SetAssetRoot(ROVANTA_TEST_ASSET_DIR);
    dataDir = std::make_unique<TempDir>();
    paths::SetDataDir(dataDir->path());
    Time::Reset();
    Input::Reset();
    random::Seed(1);
    tween::KillAll();  // tweens are process-wide: none of an earlier case may run into this one
    world = std::make_unique<World>();
}

void WorldTest::TearDown() {
    world.reset();
    tween::KillAll();
    Time::Reset();
    Input::Reset();
}

void WorldTest::Frames(int n, float seconds) {
    for (int i = 0; i < n; ++i) {
        Input::BeginFrame(seconds);
        world->Step(seconds);
    }
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "rovanta-test-XXXXXX").string();
    char* p = ::mkdtemp(tmpl.data());
    path_ = p ? p : "";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace rv::test
