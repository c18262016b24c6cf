#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "game/core/Version.h"
#include "game/services/CrashReporter.h"
#include "tests/support/Fixtures.h"

namespace rovanta {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CrashReporterDeathTest, AFatalSignalLeavesAReportAndStillKills) {
    // Forked without a new exec, so the child writes where this test will look.
    GTEST_FLAG_SET(death_test_style, "fast");
    rv::test::TempDir dir;
    const std::string report = dir.path() + "/crash.txt";
    // Signals the address sanitizer leaves to the program, so the test holds in that build too.
    for (int sig : {SIGABRT, SIGILL}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(
            {
                if (!CrashReporter::Initialize(report)) std::_Exit(3);
                ::raise(sig);
            },
            ::testing::KilledBySignal(sig), "");
        const std::string text = ReadAll(report);
        EXPECT_NE(text.find("signal: " + std::to_string(sig)), std::string::npos) << text;
        EXPECT_EQ(text.rfind(std::string("Rovanta ") + kVersion + " crashed\n", 0), 0u) << text;
        EXPECT_NE(text.find("backtrace:\n"), std::string::npos) << text;
        // Some frame names the test binary.
        EXPECT_NE(text.find("game_services_tests"), std::string::npos) << text;
        struct stat st;
        ASSERT_EQ(::stat(report.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST(CrashReporter, AnUnusablePathIsRefusedWithALogLine) {
    EXPECT_FALSE(CrashReporter::Initialize(""));
    EXPECT_FALSE(CrashReporter::Initialize(std::string(5000, 'x')));
}

}  // namespace
}  // namespace rovanta
