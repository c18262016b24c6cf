// Splitting a line into runs of one script, and the UTF-8 reading under it.
#include <gtest/gtest.h>

#include "engine/text/TextScript.h"

namespace rv {
namespace {

using S = TextScript;

std::vector<std::pair<S, std::string>> Runs(const std::string& s) {
    std::vector<std::pair<S, std::string>> out;
    for (const TextRun& r : text::SplitScriptRuns(s)) out.emplace_back(r.script, s.substr(r.begin, r.end - r.begin));
    return out;
}

TEST(TextScriptTest, EachSampleIsOneRunOfItsScript) {
    struct Case {
        const char* text;
        S script;
    } cases[] = {
        {"English", S::Latin},
        {"Français", S::Latin},
        {"Русский", S::Cyrillic},
        {"Українська", S::Cyrillic},
        {"العربية", S::Arabic},
        {"हिन्दी", S::Devanagari},
        {"中文", S::Han},
        {"ﺔﻴﺑﺮﻌﻟﺍ", S::Arabic},  // presentation forms of the shaped tables
        {"「你好，世界！」", S::Han},
    };
    for (const Case& c : cases) {
        auto runs = Runs(c.text);
        ASSERT_EQ(runs.size(), 1u) << c.text;
        EXPECT_EQ(runs[0].first, c.script) << c.text;
        EXPECT_EQ(runs[0].second, c.text);
    }
}

TEST(TextScriptTest, DigitsSpacesAndPunctuationJoinTheRunAroundThem) {
    // The language menu's "Pусский" starts with a Latin P: a mixed word splits at the letter.
    auto latinP = Runs("Pусский");
    ASSERT_EQ(latinP.size(), 2u);
    EXPECT_EQ(latinP[0], std::make_pair(S::Latin, std::string("P")));
    EXPECT_EQ(latinP[1], std::make_pair(S::Cyrillic, std::string("усский")));

    auto mixed = Runs("العربية 123 English!");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0], std::make_pair(S::Arabic, std::string("العربية 123 ")));
    EXPECT_EQ(mixed[1], std::make_pair(S::Latin, std::string("English!")));

    auto leading = Runs("(42) हिन्दी, 中文");
    ASSERT_EQ(leading.size(), 2u);
    EXPECT_EQ(leading[0], std::make_pair(S::Devanagari, std::string("(42) हिन्दी, ")));
    EXPECT_EQ(leading[1], std::make_pair(S::Han, std::string("中文")));

    auto neutral = Runs(" 12:30 ");
    ASSERT_EQ(neutral.size(), 1u);
    EXPECT_EQ(neutral[0], std::make_pair(S::Latin, std::string(" 12:30 ")));
    EXPECT_TRUE(Runs("").empty());

    auto cyrLat = Runs("Рекорд: 15 Best");
    ASSERT_EQ(cyrLat.size(), 2u);
    EXPECT_EQ(cyrLat[0].second, "Рекорд: 15 ");
}

TEST(TextScriptTest, MalformedUtf8ReadsAsReplacementAndNeverOverruns) {
    const std::string bad[] = {"\xC3",
                               "\xE4\xB8",
                               "\xF0\x9F\x98",
                               "\xFF",
                               "\xC0\x80",
                               "a\x80"
                               "b",
                               "\xED\xA0\x80"};
    for (const std::string& s : bad) {
        size_t pos = 0;
        int count = 0;
        bool sawReplacement = false;
        while (pos < s.size()) {
            sawReplacement |= text::DecodeUtf8(s, pos) == 0xFFFD;
            ++count;
            ASSERT_LE(pos, s.size());
        }
        EXPECT_TRUE(sawReplacement);
        EXPECT_LE(count, static_cast<int>(s.size()));
        text::SplitScriptRuns(s);  // must not read past the end either
    }
    std::string round;
    for (uint32_t cp : {0x41u, 0xE7u, 0x0939u, 0x4E2Du, 0x1F600u}) text::AppendUtf8(round, cp);
    size_t pos = 0;
    for (uint32_t cp : {0x41u, 0xE7u, 0x0939u, 0x4E2Du, 0x1F600u}) EXPECT_EQ(text::DecodeUtf8(round, pos), cp);
}

TEST(TextScriptTest, WellFormedUtf8IsToldFromBytesThatAreNot) {
    for (const char* good : {"", "Pause", "Україна", "中文", "العربية", "\xF0\x9F\x8E\x89", "\xF4\x8F\xBF\xBF"})
        EXPECT_TRUE(text::IsValidUtf8(good)) << good;
    for (const char* bad :
         {"\xff", "\x80", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ab\xE4\xB8", "\xC3"})
        EXPECT_FALSE(text::IsValidUtf8(bad)) << bad;
}

}  // namespace
}  // namespace rv
