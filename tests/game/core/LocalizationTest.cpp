/*
 * Checks how the game picks a language, parses its text table, keeps it and looks texts up by key.
 * Most tests write small tables into a temporary asset folder, set or step the stored language
 * code, then look keys up; the last two read the tables the game ships with. Two layers hold state
 * between lookups: the raw asset cache, which writing a table clears, and
 * Utilities::allLocalizationData, which writing a table leaves alone. Tests that count problems
 * reset the log counter first, so that only their own lookups are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/store/PrefsStore.h"
#include "engine/text/TextScript.h"
#include "game/core/Constants.h"
#include "game/core/FactModel.h"
#include "game/core/SkinModel.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "tests/game/core/FreshInstallTest.h"

namespace rovanta {
namespace {

// Compares every pair once. One side must become a string_view: two plain C strings would be
// compared by address and not by their characters.
constexpr bool AllDistinct() {
    for (size_t i = 0; i < TextKeys::kAll.size(); ++i)
        for (size_t j = i + 1; j < TextKeys::kAll.size(); ++j)
            if (std::string_view(TextKeys::kAll[i]) == TextKeys::kAll[j]) return false;
    return true;
}
// Fails the build instead of a test run. The size check on the packaged tables also relies on it,
// since a key listed twice would be counted twice there.
static_assert(AllDistinct(), "a text key is listed twice");

// The loop has no step of its own: DecodeUtf8 moves pos forward, and the loop ends only because
// each call consumes at least one byte.
std::vector<uint32_t> CodePoints(std::string_view utf8) {
    std::vector<uint32_t> out;
    for (size_t pos = 0; pos < utf8.size();) out.push_back(rv::text::DecodeUtf8(utf8, pos));
    return out;
}

// A fresh installation with the tables given by each test in a temporary asset folder.
class Localization : public test::FreshInstallTest {
protected:
    // The code is the whole file name, without an extension. A table already parsed into
    // allLocalizationData survives this call; only the raw asset cache is dropped.
    void WriteTable(const std::string& code, const std::string& text) { WriteAsset("Localization/" + code, text); }
};

TEST_F(Localization, TheLanguageButtonStepsThroughTheCodesInOrder) {
    EXPECT_EQ(Utilities::GetLastSelectedLanguageCode(), "EN");
    // Alphabetical order with a wrap: the start is EN, so the walk passes ZH, goes round to AR and
    // ends on EN again.
    const std::vector<std::string> expected = {"FR", "HI", "RU", "UK", "ZH", "AR", "EN"};
    for (const std::string& code : expected) {
        EXPECT_EQ(Utilities::UpdateNextSelectedLanguageCode(), code);
        EXPECT_EQ(Utilities::GetLastSelectedLanguageCode(), code);
    }
    // The choice is on disk at once.
    Utilities::UpdateNextSelectedLanguageCode();
    // A second connection reads the file itself, so a value held only in the game's memory would
    // not pass.
    rv::PrefsStore other;
    ASSERT_TRUE(other.Open(rv::paths::DataFile("prefs.sqlite")));
    EXPECT_EQ(other.GetString(Constants::LastSelectedLanguageKey), "FR");
}

TEST_F(Localization, AnUnknownStoredCodeShowsKeysAndMovesToTheFirstLanguage) {
    WriteTable("EN", "\"pause_text_key\" = \"Pause\";");
    // A code that matches nothing, one shaped like a path, and one that differs from a real code
    // only in case. The getter hands each back as stored, but none of them selects a table.
    for (const char* stored : {"XX", "../EN", "en"}) {
        rv::Prefs::SetString(Constants::LastSelectedLanguageKey, stored);
        EXPECT_EQ(Utilities::GetLastSelectedLanguageCode(), stored);
        EXPECT_EQ(Utilities::LocalizedString("pause_text_key"), "pause_text_key") << stored;
        EXPECT_TRUE(Utilities::allLocalizationData.empty()) << stored;
        // With no current position to step from, the button starts at the first code, AR.
        EXPECT_EQ(Utilities::UpdateNextSelectedLanguageCode(), "AR") << stored;
    }
    rv::Prefs::SetString(Constants::LastSelectedLanguageKey, "");
    EXPECT_EQ(Utilities::GetLastSelectedLanguageCode(), "EN") << "empty reads as English";
}

// A damaged store's language of a megabyte is unknown from the first lookup on: one line, no table
// looked for again and again, and the language button moves on from it as from any unknown code.
TEST_F(Localization, AHugeStoredCodeIsUnknownAtOnceAndRemembered) {
    WriteTable("EN", "\"pause_text_key\" = \"Pause\";");
    // 1 << 20 is 1,048,576 characters.
    rv::Prefs::SetString(Constants::LastSelectedLanguageKey, std::string(1 << 20, 'E'));
    rv::log::ResetProblemCount();
    // ASSERT, so that a failure stops at the first frame instead of printing up to 2000 messages.
    for (int frame = 0; frame < 2000; ++frame)
        ASSERT_EQ(Utilities::LocalizedString("pause_text_key"), "pause_text_key");
    EXPECT_EQ(rv::log::ProblemCount(), 1);
    EXPECT_TRUE(Utilities::allLocalizationData.empty());
    // The getter gives something short in place of the stored megabyte; the bound leaves its exact
    // form open.
    EXPECT_LT(Utilities::GetLastSelectedLanguageCode().size(), 100u);
    EXPECT_EQ(Utilities::UpdateNextSelectedLanguageCode(), "AR");
}

// Random bytes in place of a table (a damaged download, a foreign file) are reported, and their
// lines show nothing; the well-formed lines of the table still do.
TEST_F(Localization, BytesThatAreNotTextAreReportedAndSkipped) {
    std::string junk = "\"pause_text_key\" = \"Pause\";\n";
    // A fixed seed makes the junk the same on every run. The unsigned product wraps by definition,
    // and the cast keeps bits 16 to 23 of each new x.
    uint32_t x = 12345;
    for (int line = 0; line < 40; ++line) {
        for (int i = 0; i < 30; ++i) junk.push_back(char((x = x * 1103515245u + 12345u) >> 16));
        // 0xFF and 0xFE never occur in valid UTF-8, so each of these entries has a proper key and
        // a text that cannot be decoded.
        junk += "\"k" + std::to_string(line) + "\" = \"\xff\xfe\";\n";
    }
    WriteTable("EN", junk);
    rv::log::ResetProblemCount();
    EXPECT_EQ(Utilities::LocalizedString("pause_text_key"), "Pause");
    EXPECT_EQ(Utilities::LocalizedString("k3"), "k3");
    // The first lookup parses the whole table, and its many bad lines together count as one
    // problem.
    EXPECT_EQ(rv::log::ProblemCount(), 1);
    // Nothing but bytes: the empty table is looked for again on each lookup, and told once.
    WriteTable("FR", std::string(3000, '\xff') + "\n\"pause_text_key\" = \"\xc3\";\n");
    rv::Prefs::SetString(Constants::LastSelectedLanguageKey, "FR");
    rv::log::ResetProblemCount();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Utilities::LocalizedString("pause_text_key"), "pause_text_key");
    EXPECT_EQ(rv::log::ProblemCount(), 2) << "its bytes, and its having no texts";
    // The EN table is still held after the switch to FR. Nothing invalid may have slipped into it,
    // neither as a key nor as a text.
    for (const auto& [key, text] : Utilities::allLocalizationData.at("EN"))
        EXPECT_TRUE(rv::text::IsValidUtf8(key) && rv::text::IsValidUtf8(text)) << key;
}

// The key lies between the first and second quote, the text between the third and fourth, and
// whatever surrounds them is ignored. So the loose line gives loose_key and "Loose text", while
// the lines with six, two or no quotes give nothing.
TEST_F(Localization, AnEntryIsALineWithExactlyFourQuotes) {
    WriteTable("EN",
               "// Texts of the test\n"
               "\"pause_text_key\" = \"Pause\";\n"
               "\"six_key\" = \"a\" \"b\";\n"
               "\"two_key\" only\n"
               "no quotes at all\n"
               "\n"
               "anything\"loose_key\"here\"Loose text\"and after\n"
               "\"empty_key\" = \"\";\n"
               "\"spaced_key\" = \"  kept as is  \";\n"
               "\"crlf_key\" = \"Line\";\r\n"
               "\"pause_text_key\" = \"Second\";\n"
               "\"last_key\"=\"Last\"");
    rv::log::ResetProblemCount();
    const LocalizationTable table = Utilities::GetLocalizationDictionary("EN");
    const LocalizationTable expected = {
        {"pause_text_key", "Pause"},      {"loose_key", "Loose text"}, {"empty_key", ""},
        {"spaced_key", "  kept as is  "}, {"crlf_key", "Line"},        {"last_key", "Last"},
    };
    EXPECT_EQ(table, expected);
    // The first definition wins: pause_text_key stays "Pause", not "Second". The count of one also
    // shows that lines with a wrong number of quotes are passed over silently.
    EXPECT_EQ(rv::log::ProblemCount(), 1) << "a key defined twice is reported";
}

TEST_F(Localization, TextsComeFromTheSelectedLanguageAndAMissingKeyShowsItself) {
    WriteTable("EN", "\"pause_text_key\" = \"Pause\";\n\"ok_button_text_key\" = \"OK\";");
    WriteTable("FR", "\"pause_text_key\" = \"Pause\";\n\"ok_button_text_key\" = \"D'accord : « oui »\";");
    EXPECT_EQ(Utilities::LocalizedString("ok_button_text_key"), "OK");
    Utilities::UpdateNextSelectedLanguageCode();
    EXPECT_EQ(Utilities::LocalizedString(std::string("ok_button_text_key")), "D'accord : « oui »");
    // Held by reference across the next miss on purpose: if misses shared one buffer, the second
    // lookup would overwrite this text.
    const std::string& missing = Utilities::LocalizedString("shop_title_key");
    EXPECT_EQ(missing, "shop_title_key") << "no fall back to English";
    Utilities::LocalizedString("another_missing_key");
    EXPECT_EQ(missing, "shop_title_key") << "the returned key stays valid";
    // Switching language adds FR beside EN and does not evict it.
    EXPECT_EQ(Utilities::allLocalizationData.size(), 2u);
}

TEST_F(Localization, ATableIsLoadedOnceAndKept) {
    WriteTable("EN", "\"pause_text_key\" = \"Pause\";");
    EXPECT_EQ(Utilities::LocalizedString("pause_text_key"), "Pause");
    // This also clears the raw asset cache, so the old text in the next lookup can only come from
    // the parsed table.
    WriteTable("EN", "\"pause_text_key\" = \"Changed\";");
    EXPECT_EQ(Utilities::LocalizedString("pause_text_key"), "Pause");
    ASSERT_EQ(Utilities::allLocalizationData.count("EN"), 1u);
    EXPECT_EQ(Utilities::allLocalizationData.at("EN").at("pause_text_key"), "Pause");
}

TEST_F(Localization, AMissingTableShowsKeysAndIsLookedForAgain) {
    rv::log::ResetProblemCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Utilities::LocalizedString("pause_text_key"), "pause_text_key");
    EXPECT_TRUE(Utilities::allLocalizationData.empty());
    // Three lookups were made, so one report per lookup would give at least 3 and fail.
    EXPECT_LE(rv::log::ProblemCount(), 2) << "a missing table is reported once, not on every lookup";

    // A table with no entry is not kept either.
    WriteTable("EN", "// nothing yet\n");
    EXPECT_EQ(Utilities::LocalizedString("pause_text_key"), "pause_text_key");
    EXPECT_TRUE(Utilities::allLocalizationData.empty());

    WriteTable("EN", "\"pause_text_key\" = \"Pause\";");
    // Works only because the empty results above were not kept; a remembered empty table would
    // hide the new file.
    EXPECT_EQ(Utilities::LocalizedString("pause_text_key"), "Pause");
    EXPECT_EQ(Utilities::allLocalizationData.size(), 1u);
}

TEST_F(Localization, ArabicIsShapedAtLoadAndOtherLanguagesStayAsStored) {
    // "باب" (door): beh, alef, beh, once with vowel marks; "لا" (no); a number in Arabic-Indic digits.
    WriteTable("AR",
               "\"door_key\" = \"باب\";\n"
               "\"marked_door_key\" = \"بَابٌ\";\n"
               "\"no_key\" = \"لا\";\n"
               "\"digits_key\" = \"٢٥٠\";\n"
               "\"western_key\" = \"250\";\n"
               "\"latin_key\" = \"OK\";\n"
               "\"water_key\" = \"ماء\";");
    const std::string arabicInEnglish = "\"door_key\" = \"بَاب\";\n\"digits_key\" = \"٢٥٠\";";
    // The same kind of Arabic text under the code EN: shaping must depend on the table's language,
    // not on the letters found in it.
    WriteTable("EN", arabicInEnglish);

    const LocalizationTable ar = Utilities::GetLocalizationDictionary("AR");
    // In drawing order, left to right: a lone beh (alef joins nothing after it), final alef, initial beh.
    const std::vector<uint32_t> door = {0xFE8F, 0xFE8E, 0xFE91};
    EXPECT_EQ(CodePoints(ar.at("door_key")), door);
    EXPECT_EQ(CodePoints(ar.at("marked_door_key")), door) << "vowel marks are dropped";
    EXPECT_EQ(CodePoints(ar.at("no_key")), std::vector<uint32_t>{0xFEFB}) << "lam-alef ligature";
    // The Arabic-Indic digits become ASCII ones and stay in reading order, 250 and not 052.
    EXPECT_EQ(ar.at("digits_key"), "250");
    EXPECT_EQ(ar.at("western_key"), "250");
    EXPECT_EQ(ar.at("latin_key"), "OK");
    // "ماء" (water): the hamza, which joins nothing, also takes its display form.
    EXPECT_EQ(CodePoints(ar.at("water_key")), (std::vector<uint32_t>{0xFE80, 0xFE8E, 0xFEE3}));

    const LocalizationTable en = Utilities::GetLocalizationDictionary("EN");
    EXPECT_EQ(en.at("door_key"), "بَاب");
    EXPECT_EQ(en.at("digits_key"), "٢٥٠");

    // Through the lookup too.
    rv::Prefs::SetString(Constants::LastSelectedLanguageKey, "AR");
    // The selection is read at lookup time, so changing the stored code is enough to switch
    // tables.
    EXPECT_EQ(CodePoints(Utilities::LocalizedString("door_key")), door);
}

TEST_F(Localization, ArabicWordsKeepTheirOrderInAReversedLine) {
    // "باب لا": two words; drawn left to right the second word comes first.
    WriteTable("AR", "\"words_key\" = \"باب لا\";\n\"mixed_key\" = \"باب 250\";");
    const LocalizationTable ar = Utilities::GetLocalizationDictionary("AR");
    EXPECT_EQ(CodePoints(ar.at("words_key")), (std::vector<uint32_t>{0xFEFB, ' ', 0xFE8F, 0xFE8E, 0xFE91}));
    // A number keeps its own digit order inside the reversed line.
    EXPECT_EQ(CodePoints(ar.at("mixed_key")), (std::vector<uint32_t>{'2', '5', '0', ' ', 0xFE8F, 0xFE8E, 0xFE91}));
}

// The tables the game ships with.
class PackagedTables : public Localization {
protected:
    // The base sets its temporary asset root, so the shipped folder has to be set after it.
    // WriteTable would still write to the temporary folder, which these tests do not read.
    void SetUp() override {
        Localization::SetUp();
        rv::paths::SetAssetRoot(ROVANTA_TEST_ASSET_DIR);
    }
};

TEST_F(PackagedTables, EveryTableHoldsEveryKeyTheGameLooksUp) {
    std::vector<std::string> keys(TextKeys::kAll.begin(), TextKeys::kAll.end());
    for (const SkinModel& skin : Utilities::GetAllSkinModels()) keys.push_back(skin.key);
    for (const FactModel& fact : Utilities::GetAllFactModels()) keys.push_back(fact.key);
    // Guards the checks below against an almost empty skin or fact list, which would let them pass
    // while covering little.
    ASSERT_GT(keys.size(), TextKeys::kAll.size() + 30);
    for (const char* key : TextKeys::kAll) EXPECT_TRUE(std::string_view(key).ends_with("_key")) << key;

    rv::log::ResetProblemCount();
    for (const auto& [code, name] : Utilities::allLanguages) {
        const LocalizationTable table = Utilities::GetLocalizationDictionary(code);
        for (const std::string& key : keys) {
            auto it = table.find(key);
            // ASSERT, because the next line dereferences the iterator.
            ASSERT_NE(it, table.end()) << key << " is missing from " << code;
            EXPECT_FALSE(it->second.empty()) << key << " in " << code;
        }
        // Every key was found above, so equal sizes mean the table has no extra one. A key shared
        // by two skins or facts would also fail here, being counted twice.
        EXPECT_EQ(table.size(), keys.size()) << code << " holds texts no screen shows";
        // In the Arabic table this also needs the number to keep its digit order within the
        // reversed line.
        EXPECT_NE(table.at(TextKeys::kWelcomeDescription).find("250"), std::string::npos) << code;
    }
    // Counted over the tables of all languages together.
    EXPECT_EQ(rv::log::ProblemCount(), 0) << "no key is defined twice";
}

TEST_F(PackagedTables, ArabicTextsAreAllShaped) {
    for (const auto& [key, text] : Utilities::GetLocalizationDictionary("AR")) {
        // The range below also takes in the Arabic-Indic digits, U+0660 to U+0669, so a digit left
        // unconverted fails too. Shaped letters such as U+FE8F lie far above it. U+FFFD is
        // Unicode's replacement character, the usual mark of bytes that could not be decoded.
        for (uint32_t cp : CodePoints(text)) {
            // Letters and marks in reading form; Arabic punctuation (comma U+060C...) has no other form.
            EXPECT_FALSE(cp >= 0x0621 && cp <= 0x06FF) << key << " holds U+" << std::hex << cp << " unshaped";
            EXPECT_NE(cp, 0xFFFDu) << key;
        }
    }
}

}  // namespace
}  // namespace rovanta
