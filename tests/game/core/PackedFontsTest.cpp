// The browser's page ships the desktop's fonts cut down to the game's letters. Every text the game can
// show, in every language, must come out of the cut-down fonts exactly as out of the whole ones. Runs
// when ROVANTA_PACKED_FONT_DIR names a folder the packer (scripts/web/pack_fonts.py) filled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/text/TextRenderer.h"
#include "game/core/Utilities.h"
#include "tests/support/GameTest.h"

namespace rovanta {
namespace {

namespace fs = std::filesystem;

class PackedFonts : public test::GameTest {};

TEST_F(PackedFonts, EveryTextOfEveryLanguageDrawsAsWithTheWholeFonts) {
    const char* packedDir = std::getenv("ROVANTA_PACKED_FONT_DIR");
    if (!packedDir || !*packedDir) GTEST_SKIP() << "ROVANTA_PACKED_FONT_DIR is not set";

    // The whole fonts under the same names, so both registries resolve alike.
    rv::test::TempDir whole;
    int files = 0;
    for (const fs::directory_entry& packed : fs::directory_iterator(packedDir)) {
        for (const char* folder : {"noto", "droid"}) {
            const fs::path from = fs::path("/usr/share/fonts/truetype") / folder / packed.path().filename();
            if (fs::exists(from)) fs::create_symlink(from, fs::path(whole.path()) / packed.path().filename());
        }
        ++files;
    }
    ASSERT_EQ(files, 7) << "the packer writes seven fonts";
    rv::FontRegistry wholeFonts, packedFonts;
    wholeFonts.SetFontFolder(whole.path());
    packedFonts.SetFontFolder(packedDir);
    rv::TextRenderer wholeText(wholeFonts), packedText(packedFonts);

    std::vector<std::string> texts;
    for (const auto& [code, name] : Utilities::allLanguages) {
        texts.push_back(name);
        for (const auto& [key, text] : Utilities::GetLocalizationDictionary(code)) texts.push_back(text);
    }
    ASSERT_GT(texts.size(), 7u * 50);
    for (const SkinModel& skin : Utilities::GetAllSkinModels()) texts.push_back(skin.title);
    for (const FactModel& fact : Utilities::GetAllFactModels()) texts.push_back(fact.text);
    for (const MusicModel& music : Utilities::GetAllMusicModels()) texts.push_back(music.song + " " + music.author);
    texts.push_back("0123456789 12,345 +1 x2 05:07:09 #3 % ?!");

    int compared = 0;
    for (const std::string& text : texts) {
        for (bool bold : {false, true}) {
            rv::TextStyle style;
            style.size = 28;
            style.bold = bold;
            rv::TextImage a, b;
            wholeText.Draw(text, style, 900, 0, a);
            packedText.Draw(text, style, 900, 0, b);
            ASSERT_FALSE(a.Empty()) << text;
            EXPECT_TRUE(a.width == b.width && a.height == b.height && a.rgba == b.rgba)
                << (bold ? "bold: " : "") << text;
            ++compared;
        }
    }
    RecordProperty("texts", compared);
}

}  // namespace
}  // namespace rovanta
