/*
 * Checks the analytics file that LogEvent and LogUserProperty append to: one JSON object a line,
 * each starting with its time. The fixture points the data folder at a temporary one, so a test
 * reads back just what it wrote. Most checks log through Utilities and compare whole lines after
 * Lines() has cut out the time, which differs from run to run. The rest look at the file's mode
 * and size, at the copy sent to the log, and at the JSON string encoder by itself.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/core/Utilities.h"
#include "game/core/platform/AnalyticsLog.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

class Analytics : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        rv::paths::SetDataDir(dir.path());
    }
    // The lines of analytics.jsonl with their time member taken out (checked for its form here).
    std::vector<std::string> Lines() const {
        std::ifstream in(AnalyticsLog::FilePath());
        std::vector<std::string> out;
        // The pattern takes in the opening brace and the comma after the time, so putting back a
        // single "{" leaves a well-formed object. A line without a proper time fails here and is
        // returned unchanged.
        static const std::regex time(R"(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z",)");
        for (std::string line; std::getline(in, line);) {
            EXPECT_TRUE(std::regex_search(line, time)) << line;
            out.push_back(std::regex_replace(line, time, "{"));
        }
        return out;
    }
    rv::test::TempDir dir;
};

// A text wins over a number: "abc" with 5 is written as "abc". Without a text the number is
// written, 0 included, and with neither the event has its name alone. The parameter's name repeats
// the event's name.
TEST_F(Analytics, TheParameterFollowsTheArguments) {
    Utilities::LogEvent("main_drive_button_tap", std::nullopt, Utilities::kNoParameter);
    Utilities::LogEvent("shop_skin_random_toggle_tap", std::nullopt, 0);
    Utilities::LogEvent("game_new_best_score", std::nullopt, 42);
    Utilities::LogEvent("shop_skin_selected", "abc", 5);
    Utilities::LogEvent("gift_won_fact", "", Utilities::kNoParameter);  // an empty text is still a text
    const std::vector<std::string> expected = {
        R"({"name":"main_drive_button_tap"})",
        R"({"name":"shop_skin_random_toggle_tap","parameter":"shop_skin_random_toggle_tap","value":0})",
        R"({"name":"game_new_best_score","parameter":"game_new_best_score","value":42})",
        R"({"name":"shop_skin_selected","parameter":"shop_skin_selected","value":"abc"})",
        R"({"name":"gift_won_fact","parameter":"gift_won_fact","value":""})",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(Analytics, TextIsEscapedSoEveryLineIsOneObject) {
    Utilities::LogEvent("shop_fact_selected",
                        std::string("a\"b\\c\nd\te\x01"
                                    "f"),
                        Utilities::kNoParameter);
    Utilities::LogEvent("shop_skin_selected", std::string("العربية \xff end"), Utilities::kNoParameter);
    Utilities::LogUserProperty("language", "UK \"Українська\"");
    const std::vector<std::string> expected = {
        R"({"name":"shop_fact_selected","parameter":"shop_fact_selected","value":"a\"b\\c\nd\te\u0001f"})",
        R"({"name":"shop_skin_selected","parameter":"shop_skin_selected","value":"العربية \ufffd end"})",
        R"({"user_property":"language","value":"UK \"Українська\""})",
    };
    EXPECT_EQ(Lines(), expected);
}

// In a browser the console shows the log, so the events go there too, each as its file line.
TEST_F(Analytics, EventsReachTheLogOnlyWhenAsked) {
    const std::string logFile = dir.path() + "/log.txt";
    rv::log::SetFile(logFile);
    Utilities::LogEvent("main_drive_button_tap", std::nullopt, Utilities::kNoParameter);
    // The echo is a static setting that outlives this test's world, so it is put back to false
    // right after the one event that should be echoed.
    AnalyticsLog::SetEchoToLog(true);
    Utilities::LogEvent("game_new_best_score", std::nullopt, 42);
    AnalyticsLog::SetEchoToLog(false);
    rv::log::SetFile("");
    std::ifstream in(logFile);
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(log.find("main_drive_button_tap"), std::string::npos);
    EXPECT_TRUE(
        std::regex_search(log,
                          std::regex(R"(\[info\] ANALYTICS: \{"time":"[^"]+","name":"game_new_best_score","parameter":)"
                                     R"("game_new_best_score","value":42\}\n)")))
        << log;
}

TEST_F(Analytics, TheFileIsThePlayersOwnAndOnlyGrows) {
    Utilities::LogEvent("a", std::nullopt, Utilities::kNoParameter);
    struct stat st;
    ASSERT_EQ(::stat(AnalyticsLog::FilePath().c_str(), &st), 0);
    // The mask leaves the permission bits: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    Utilities::LogEvent("b", std::nullopt, Utilities::kNoParameter);
    EXPECT_EQ(Lines().size(), 2u);
}

// A full disk cuts a write short: the part written is taken back, the failure is logged once, and
// the next event starts on a line of its own, also after a line an earlier run left half written.
TEST_F(Analytics, EveryEventStartsOnAFreshLine) {
    {
        std::ofstream half(AnalyticsLog::FilePath(), std::ios::binary);
        half << R"({"time":"2026-12-24T10:00:00.000Z","name":"cut sh)";
    }
    // The file now ends without a newline, so this event has to end the cut line before writing
    // its own. The -1 adds no parameter, as the expected lines below show.
    Utilities::LogEvent("after_a_cut", std::nullopt, -1);
    struct stat st;
    ASSERT_EQ(::stat(AnalyticsLog::FilePath().c_str(), &st), 0);
    // Counting starts here, so just the failures forced below are counted.
    rv::log::ResetProblemCount();
    {
        ::signal(SIGXFSZ, SIG_IGN);
        // RLIMIT_FSIZE stands in for the full disk. A write past it raises SIGXFSZ, which would
        // kill the process, but with the signal ignored the write comes up short or fails with an
        // error. Just the soft limit is lowered, so the process may raise it again afterwards.
        rlimit saved{}, room{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        room = saved;
        // The time member alone takes 35 bytes, so 20 cut the line off inside its timestamp.
        room.rlim_cur = rlim_t(st.st_size) + 20;  // room for the start of a line only
        ::setrlimit(RLIMIT_FSIZE, &room);
        for (int i = 0; i < 5; ++i) Utilities::LogEvent("lost_on_a_full_disk", std::nullopt, -1);
        ::setrlimit(RLIMIT_FSIZE, &saved);
    }
    // Five events are lost but one problem is counted.
    EXPECT_EQ(rv::log::ProblemCount(), 1) << "once until a write succeeds again";
    struct stat after;
    ASSERT_EQ(::stat(AnalyticsLog::FilePath().c_str(), &after), 0);
    EXPECT_EQ(after.st_size, st.st_size) << "no half line is left";
    Utilities::LogEvent("room_again", std::nullopt, -1);
    const std::vector<std::string> expected = {
        R"({"name":"cut sh)",
        R"({"name":"after_a_cut"})",
        R"({"name":"room_again"})",
    };
    // The cut line is kept as it was, since its time was complete, and none of the five lost
    // events left a trace.
    EXPECT_EQ(Lines(), expected);
}

TEST(AnalyticsJson, InvalidUtf8BecomesReplacementCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", R"("plain")"},
        {"\xc3\xa7", "\"\xc3\xa7\""},                  // ç
        {"\xf0\x9f\x8e\x81", "\"\xf0\x9f\x8e\x81\""},  // a four-byte character
        {"\xc0\xaf", R"("\ufffd\ufffd")"},             // overlong slash
        {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},   // a lone surrogate
        {"\xe4\xb8", R"("\ufffd\ufffd")"},             // cut short
        {std::string("\x7f", 1), R"("\u007f")"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(AnalyticsLog::JsonString(in), out) << out;
}

}  // namespace
}  // namespace rovanta
