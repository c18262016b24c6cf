#pragma once
// Shared test fixtures: a fresh world, clock, input and random seed for every case.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"

namespace rv::test {

/// A new empty folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// A fresh world and time, input cleared, random seeded with 1, the log quiet on stderr, and a data
/// folder of its own (so no test writes into the player's real progress).
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    /// Runs `n` frames of `seconds` each.
    void Frames(int n, float seconds = 1.0f / 60.0f);
    std::unique_ptr<TempDir> dataDir;
    std::unique_ptr<World> world;
};

}  // namespace rv::test
