// Fonts shipped with the game in a folder (as the browser's page packs them): each script finds its
// file there by name, and nothing else is taken while a folder is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/text/TextRenderer.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

namespace fs = std::filesystem;
using S = TextScript;

constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/";

class FontFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetEchoToStderr(false);
        log::ResetProblemCount();
    }
    void TearDown() override { log::SetEchoToStderr(true); }

    // Puts the system's font `from` (relative to its font folder) into the test folder as `name`.
    std::string Put(const std::string& from, const std::string& name) {
        const fs::path to = fs::path(dir.path()) / name;
        fs::copy_file(fs::path(kSystemFonts) / from, to, fs::copy_options::overwrite_existing);
        return to.string();
    }
    static int InkPixels(const TextImage& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += image.AlphaAt(x, y) > 128;
        return n;
    }
    static TextStyle Style(bool bold = false) {
        TextStyle s;
        s.size = 32;
        s.color = Color::Black();
        s.bold = bold;
        return s;
    }

    test::TempDir dir;
};

TEST_F(FontFolderTest, EachScriptTakesItsFileFromTheFolderAndDrawsItsLetters) {
    const std::string latin = Put("noto/NotoSans-Regular.ttf", "NotoSans-Regular.ttf");
    const std::string arabic = Put("noto/NotoSansArabic-Regular.ttf", "NotoSansArabic-Regular.ttf");
    const std::string devanagari = Put("noto/NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Regular.ttf");
    const std::string han = Put("droid/DroidSansFallbackFull.ttf", "DroidSansFallbackFull.ttf");
    FontRegistry fonts;
    fonts.SetFontFolder(dir.path());
    TextRenderer renderer(fonts);
    struct Case {
        S script;
        const std::string& file;
        const char* text;
    } cases[] = {{S::Latin, latin, "Français"},
                 {S::Cyrillic, latin, "Українська"},
                 {S::Arabic, arabic, "ﺔﻴﺑﺮﻌﻟﺍ"},  // presentation forms, as the tables are drawn
                 {S::Devanagari, devanagari, "हिन्दी"},
                 {S::Han, han, "中文"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fonts.FontFile(c.script), c.file);
        TextImage image;
        renderer.Draw(c.text, Style(), 0, 0, image);
        EXPECT_GT(InkPixels(image), 30);
        // No bold file in the folder: the regular one, emboldened, and no system font.
        EXPECT_EQ(fonts.FontFile(c.script, true), c.file);
        TextImage bold;
        renderer.Draw(c.text, Style(true), 0, 0, bold);
        EXPECT_GT(InkPixels(bold), InkPixels(image));
    }
    EXPECT_EQ(log::ProblemCount(), 0);

    // A bold file added later is found once the folder is set again.
    const std::string latinBold = Put("noto/NotoSans-Bold.ttf", "NotoSans-Bold.ttf");
    fonts.SetFontFolder(dir.path());
    EXPECT_EQ(fonts.FontFile(S::Latin, true), latinBold);
    EXPECT_EQ(fonts.FontFile(S::Latin), latin);
}

TEST_F(FontFolderTest, AMissingOrWrongFileLeavesTheScriptToTheLatinFontWithALogLine) {
    const std::string latin = Put("noto/NotoSans-Regular.ttf", "NotoSans-Regular.ttf");
    // A Latin font under the Arabic font's name holds no Arabic: not taken.
    Put("noto/NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf");
    FontRegistry fonts;
    fonts.SetFontFolder(dir.path());
    for (S script : {S::Arabic, S::Devanagari, S::Han}) {
        SCOPED_TRACE(text::ScriptName(script));
        EXPECT_FALSE(fonts.HasFont(script));  // the system has one; a folder is all there is
    }
    EXPECT_GE(log::ProblemCount(), 3);
    TextRenderer renderer(fonts);
    TextImage image;
    renderer.Draw("Score 12 中文", Style(), 0, 0, image);  // drawn with the Latin font, no failure
    EXPECT_GT(InkPixels(image), 30);
    EXPECT_EQ(fonts.FontFile(S::Latin), latin);

    // No folder: the system's fonts again.
    fonts.SetFontFolder("");
    EXPECT_TRUE(fonts.HasFont(S::Han));
    EXPECT_NE(fonts.FontFile(S::Latin), latin);
}

TEST_F(FontFolderTest, AnEmptyOrDamagedFileIsNotAFont) {
    std::ofstream(fs::path(dir.path()) / "NotoSans-Regular.ttf") << "not a font";
    std::ofstream(fs::path(dir.path()) / "DroidSansFallbackFull.ttf");
    FontRegistry fonts;
    fonts.SetFontFolder(dir.path());
    EXPECT_FALSE(fonts.HasFont(S::Latin));
    EXPECT_FALSE(fonts.HasFont(S::Han));
    TextRenderer renderer(fonts);
    TextImage image;
    renderer.Draw("Coins 中文", Style(), 0, 0, image);
    EXPECT_TRUE(image.Empty());
    EXPECT_GE(log::ProblemCount(), 2);
}

}  // namespace
}  // namespace rv
