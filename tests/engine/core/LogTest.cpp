#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

// Outside text quoted in a line (a damaged catalogue line, a stored value) cannot drive a terminal
// or split the log: its control bytes are written out as \xNN.
TEST(Log, ControlBytesOfQuotedTextAreWrittenOut) {
    test::TempDir dir;
    const std::string file = dir.path() + "/log.txt";
    log::SetEchoToStderr(false);
    log::SetFile(file);
    const std::string hostile = "skin\x1b[2J\x1b]0;owned\x07\r\nfake line\x7f end";
    RV_LOG_WARN("CATALOGUE", "line 3 skipped: \"%s\"", hostile.c_str());
    log::SetFile("");
    std::ifstream in(file);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x7f'), std::string::npos);
    EXPECT_NE(text.find("skin\\x1B[2J\\x1B]0;owned\\x07\\x0D\\x0Afake line\\x7F end"), std::string::npos) << text;
}

}  // namespace
}  // namespace rv
