// Shaping, script runs, wrapping, alignment and best fit of drawn text, on the fonts the setup
// installs (Noto Sans, Noto Sans Arabic, Noto Sans Devanagari, Droid Sans Fallback).
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/TextBidi.h"
#include "engine/text/TextRenderer.h"

namespace rv {
namespace {

using S = TextScript;

// Where a thing of `size` starts in `space` for an alignment: 0 start, 1 centre, 2 end.
int AlignOffsetForTest(int mode, int space, int size) {
    return mode == 0 ? 0 : mode == 1 ? (space - size) / 2 : space - size;
}

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetEchoToStderr(false);
        log::ResetProblemCount();
    }
    void TearDown() override { log::SetEchoToStderr(true); }

    static TextStyle Style(int size = 32) {
        TextStyle s;
        s.size = size;
        s.color = Color::Black();
        return s;
    }
    int InkPixels(const TextImage& image) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += image.AlphaAt(x, y) > 128;
        return n;
    }
    // Every code point of every segment has a glyph in the font it is drawn with (no empty boxes).
    void ExpectCovered(const TextLayoutResult& layout) {
        for (const TextLine& line : layout.lines) {
            for (const TextSegment& seg : line.segments) {
                TTF_Font* font = fonts.Get(seg.script, layout.pixelSize);
                size_t pos = 0;
                while (pos < seg.text.size()) {
                    uint32_t cp = text::DecodeUtf8(seg.text, pos);
                    if (cp == 0x200C || cp == 0x200D) continue;
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp))
                        << std::hex << "U+" << cp << " in " << text::ScriptName(seg.script) << " run " << seg.text;
                }
            }
        }
    }
    static std::string LineText(const TextLine& line) {
        std::string s;
        for (const TextSegment& seg : line.segments) s += seg.text;
        return s;
    }

    FontRegistry& fonts = FontRegistry::Shared();
    TextRenderer renderer{fonts};
};

TEST_F(TextRendererTest, EachLanguageOfTheMenuDrawsInkWithAFontThatHasItsLetters) {
    struct Case {
        const char* text;
        S script;
    } cases[] = {{"العربية", S::Arabic},   {"English", S::Latin},    {"Français", S::Latin},
                 {"हिन्दी", S::Devanagari}, {"Pусский", S::Cyrillic}, {"Українська", S::Cyrillic},
                 {"中文", S::Han}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(fonts.HasFont(c.script)) << "no font installed for " << text::ScriptName(c.script);
        TextLayoutResult layout = renderer.Layout(c.text, Style(), 0, 0);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].segments.back().script, c.script);
        ExpectCovered(layout);
        TextImage image;
        renderer.Render(layout, Style(), 0, 0, image);
        EXPECT_GT(image.width, 20);
        EXPECT_GE(image.height, 32);
        EXPECT_GT(InkPixels(image), 60);
    }
    EXPECT_EQ(log::ProblemCount(), 0);
}

TEST_F(TextRendererTest, DevanagariFormsItsConjunctWithNoVisibleHalant) {
    // ह ि न ् द ी: with the script set, न + halant becomes a half form joined to द.
    const char* hindi = "हिन्दी";
    int shaped = renderer.MeasureRun(hindi, S::Devanagari, 40);
    TTF_Font* font = fonts.Get(S::Devanagari, 40);
    int isolated = 0;
    for (uint32_t cp : {0x939u, 0x93Fu, 0x928u, 0x94Du, 0x926u, 0x940u}) {
        int minx, maxx, miny, maxy, advance = 0;
        TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance);
        isolated += advance;
    }
    EXPECT_LT(shaped, isolated * 95 / 100);

    // The same font file shaped as if it were Latin keeps the full न and its halant.
    TTF_Font* unscripted = TTF_OpenFont(fonts.FontFile(S::Devanagari).c_str(), 40);
    ASSERT_NE(unscripted, nullptr);
    TTF_SetFontScriptName(unscripted, "Latn");
    int w = 0, h = 0;
    TTF_SizeUTF8(unscripted, hindi, &w, &h);
    TTF_CloseFont(unscripted);
    EXPECT_LT(shaped, w * 95 / 100);
}

TEST_F(TextRendererTest, ArabicInReadingOrderIsJoinedAndLaidRightToLeft) {
    // ا ل ع ر ب ي ة joined: alef alone, lam initial, ain medial, reh final, beh initial, yeh medial,
    // teh marbuta final; in visual order the last letter comes first.
    std::string visual = text::ShapeArabicParagraph("العربية", false);
    std::vector<uint32_t> cps;
    size_t pos = 0;
    while (pos < visual.size()) cps.push_back(text::DecodeUtf8(visual, pos));
    EXPECT_EQ(cps, (std::vector<uint32_t>{0xFE94, 0xFEF4, 0xFE91, 0xFEAE, 0xFECC, 0xFEDF, 0xFE8D}));
    EXPECT_FALSE(text::HasLogicalArabic(visual));

    int joined = renderer.Layout("العربية", Style(40), 0, 0).width;
    int letters = 0;
    for (const char* letter : {"ا", "ل", "ع", "ر", "ب", "ي", "ة"})
        letters += renderer.MeasureRun(letter, S::Arabic, 40);
    EXPECT_LT(joined, letters * 9 / 10);

    // The lam-alef pair becomes one ligature glyph, and no filler character is left behind.
    std::string salam = text::ShapeArabicParagraph("سلام", false);
    EXPECT_NE(salam.find("\xEF\xBB\xBC"), std::string::npos);  // U+FEFC lam-alef final
    EXPECT_EQ(salam.find("\xEF\xBB\xBF"), std::string::npos);  // U+FEFF
}

TEST_F(TextRendererTest, TableTextAlreadyShapedIsDrawnAsItStands) {
    // The localization tables hold Arabic already in presentation forms and visual order.
    TextImage logical, stored;
    renderer.Draw("العربية", Style(), 0, 0, logical);
    renderer.Draw("\uFE94\uFEF4\uFE91\uFEAE\uFECC\uFEDF\uFE8D", Style(), 0, 0, stored);
    EXPECT_EQ(logical.width, stored.width);
    EXPECT_EQ(logical.rgba, stored.rgba);

    TextStyle off = Style();
    off.shapeArabic = false;  // left alone, the word would be drawn in reading order, i.e. backwards
    TextImage backwards;
    renderer.Draw("العربية", off, 0, 0, backwards);
    EXPECT_NE(backwards.rgba, logical.rgba);
}

TEST_F(TextRendererTest, MixedLineOfArabicDigitsAndLatinKeepsEachPartInItsPlace) {
    TextLayoutResult layout = renderer.Layout("العربية 123 English", Style(), 0, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& segs = layout.lines[0].segments;
    ASSERT_EQ(segs.size(), 2u);
    // A right-to-left paragraph: the Arabic word read first is at the right, the English part at the
    // left, and the number between them keeps its digit order (it joins the run before it).
    EXPECT_EQ(segs[0].script, S::Latin);
    EXPECT_EQ(segs[0].text, "English 123 ");
    EXPECT_EQ(segs[1].script, S::Arabic);
    EXPECT_EQ(segs[1].text, text::ShapeArabicParagraph("العربية", false));
    EXPECT_EQ(segs[1].x, segs[0].width);
    ExpectCovered(layout);

    // Latin digits inside Chinese are drawn by the Latin font, which has them.
    TextLayoutResult han = renderer.Layout("第1名", Style(), 0, 0);
    ASSERT_EQ(han.lines[0].segments.size(), 3u);
    EXPECT_EQ(han.lines[0].segments[1].script, S::Latin);
    ExpectCovered(han);
}

TEST_F(TextRendererTest, WrapsAtSpacesWithinTheWidth) {
    const std::string text = "Collect coins every day and spin the gift wheel to win new skins";
    TextLayoutResult layout = renderer.Layout(text, Style(30), 400, 0);
    ASSERT_GE(layout.lines.size(), 2u);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        std::string s = LineText(line);
        EXPECT_LE(line.width, 400) << s;
        EXPECT_NE(s.front(), ' ');
        EXPECT_NE(s.back(), ' ');
        joined += (joined.empty() ? "" : " ") + s;
    }
    EXPECT_EQ(joined, text);
    for (size_t i = 1; i < layout.lines.size(); ++i) EXPECT_GT(layout.lines[i].y, layout.lines[i - 1].y);

    // A word wider than the box is broken between letters; nothing is lost. Devanagari is never cut
    // inside a word (its letters join), so that one overflows instead.
    TextLayoutResult narrow = renderer.Layout("Українська мова", Style(30), 60, 0);
    ASSERT_GE(narrow.lines.size(), 3u);
    std::string rejoined;
    for (const TextLine& line : narrow.lines) {
        EXPECT_LE(line.width, 60) << LineText(line);
        rejoined += LineText(line);
    }
    EXPECT_EQ(rejoined, "Українськамова");
    EXPECT_TRUE(narrow.fits);
    EXPECT_TRUE(narrow.wordsCut);
    TextLayoutResult hindi = renderer.Layout("हिन्दी भाषा", Style(30), 40, 0);
    ASSERT_EQ(hindi.lines.size(), 2u);
    EXPECT_EQ(LineText(hindi.lines[0]), "हिन्दी");
    EXPECT_FALSE(hindi.fits);

    // No wrapping asked: one line however wide.
    TextStyle oneLine = Style(30);
    oneLine.wrap = false;
    EXPECT_EQ(renderer.Layout(text, oneLine, 400, 0).lines.size(), 1u);
    // Line breaks in the text always start a new line.
    EXPECT_EQ(renderer.Layout("Best\n\n42", Style(30), 0, 0).lines.size(), 3u);
}

// Small sizes on a narrow phone: the units of a line can add up to less than the line measures whole
// (kerning and rounding at their joins). A line that ran a few pixels past its width once made best
// fit give up and draw the welcome card's text on one tiny line.
TEST_F(TextRendererTest, WrappedLinesKeepInsideTheWidthAndBestFitFindsTheWrappedSize) {
    const std::string text =
        "Welcome aboard! A bonus of 250 coins is waiting for you. Spend it in the shop on skins and facts.";
    for (int width : {300, 325, 359, 400}) {
        for (int size = 8; size <= 24; ++size) {
            TextLayoutResult layout = renderer.Layout(text, Style(size), width, 0);
            for (const TextLine& line : layout.lines)
                EXPECT_LE(line.width, width) << "size " << size << ": " << LineText(line);
        }
    }
    TextStyle fit = Style(20);
    fit.bestFit = true;
    fit.minSize = 8;
    TextLayoutResult best = renderer.Layout(text, fit, 359, 92);
    EXPECT_TRUE(best.fits);
    EXPECT_GE(best.lines.size(), 3u);
    EXPECT_GE(best.pixelSize, 16);
}

TEST_F(TextRendererTest, HanWrapsBetweenCharactersButKeepsPunctuationWithTheWordBefore) {
    const std::string text = "每天收集金币，转动礼物转盘，为你的车赢得新皮肤！";
    TextLayoutResult layout = renderer.Layout(text, Style(30), 200, 0);
    ASSERT_GE(layout.lines.size(), 3u);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        std::string s = LineText(line);
        EXPECT_LE(line.width, 200) << s;
        EXPECT_NE(s.rfind("，", 0), 0u) << "line starts with a comma: " << s;
        EXPECT_NE(s.rfind("！", 0), 0u) << s;
        joined += s;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextRendererTest, RightToLeftLinesStartAtTheRightWithTheFirstWords) {
    TextStyle rtl = Style(30);
    rtl.rtl = true;  // Left alignment is the start of the line: its right end
    const char* text = "مرحبا بك في اللعبة الجديدة، اجمع العملات واربح الجوائز كل يوم";
    TextLayoutResult layout = renderer.Layout(text, rtl, 420, 0);
    ASSERT_GE(layout.lines.size(), 2u);
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 420);
        EXPECT_EQ(line.x + line.width, layout.width) << "not right-aligned";
    }
    // The first word read (مرحبا) is at the right end of the first line; the last (يوم) at the left
    // end of the last line.
    std::string first = text::ShapeArabicParagraph("مرحبا", false);
    std::string last = text::ShapeArabicParagraph("يوم", false);
    std::string top = LineText(layout.lines.front()), bottom = LineText(layout.lines.back());
    EXPECT_EQ(top.substr(top.size() - first.size()), first);
    EXPECT_EQ(bottom.substr(0, last.size()), last);

    // The same paragraph as the tables store it (shaped, visual order) wraps the same way.
    std::string stored = text::ShapeArabicParagraph(text, true);
    TextLayoutResult fromTable = renderer.Layout(stored, rtl, 420, 0);
    ASSERT_EQ(fromTable.lines.size(), layout.lines.size());
    for (size_t i = 0; i < layout.lines.size(); ++i) EXPECT_EQ(LineText(fromTable.lines[i]), LineText(layout.lines[i]));

    // Typed in reading order, a Latin phrase that line breaks cut keeps its words in order, line
    // after line (each line is put in visual order on its own).
    TextLayoutResult island = renderer.Layout("اجمع Gold Coins Every Day في اللعبة", rtl, 200, 0);
    std::string latinWords;
    int linesWithLatin = 0;
    for (const TextLine& line : island.lines) {
        bool any = false;
        for (const TextSegment& seg : line.segments) {
            if (seg.script != S::Latin) continue;
            for (char c : seg.text) {
                if (c != ' ' || (!latinWords.empty() && latinWords.back() != ' ')) latinWords += c;
            }
            if (!latinWords.empty() && latinWords.back() != ' ') latinWords += ' ';
            any = true;
        }
        linesWithLatin += any;
    }
    EXPECT_GE(linesWithLatin, 2);
    EXPECT_EQ(latinWords, "Gold Coins Every Day ");

    // Latin text in a right-to-left screen keeps its own line order, only its alignment follows.
    TextLayoutResult latin = renderer.Layout("Best score so far", rtl, 150, 0);
    ASSERT_GE(latin.lines.size(), 2u);
    EXPECT_EQ(LineText(latin.lines[0]).rfind("Best", 0), 0u);
    EXPECT_EQ(latin.lines[1].x + latin.lines[1].width, latin.width);
}

TEST_F(TextRendererTest, AlignsLinesAndTheBlockInItsRectangle) {
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        bool rtl;
        int expectX;  // 0 left, 1 centre, 2 right
        int expectY;
    } cases[] = {
        {TextAlign::Left, TextVerticalAlign::Top, false, 0, 0},
        {TextAlign::Center, TextVerticalAlign::Middle, false, 1, 1},
        {TextAlign::Right, TextVerticalAlign::Bottom, false, 2, 2},
        {TextAlign::Left, TextVerticalAlign::Top, true, 2, 0},
        {TextAlign::Right, TextVerticalAlign::Middle, true, 0, 1},
    };
    const int boxW = 600, boxH = 300;
    for (const Case& c : cases) {
        TextStyle s = Style(30);
        s.align = c.align;
        s.verticalAlign = c.vertical;
        s.rtl = c.rtl;
        TextLayoutResult layout = renderer.Layout("Spin the wheel\nevery day", s, boxW, boxH);
        TextImage image;
        renderer.Render(layout, s, boxW, boxH, image);
        ASSERT_EQ(layout.lines.size(), 2u);
        const TextLine& shortLine = layout.lines[1];
        int lineLeft = image.offsetX + shortLine.x;  // in box pixels (ink margins aside)
        int blockLeft = AlignOffsetForTest(c.expectX, boxW, layout.width);
        EXPECT_NEAR(lineLeft, blockLeft + AlignOffsetForTest(c.expectX, layout.width, shortLine.width), 3);
        EXPECT_NEAR(image.offsetY, AlignOffsetForTest(c.expectY, boxH, layout.height), 3);
    }
}

TEST_F(TextRendererTest, BestFitShrinksToTheLargestSizeThatFits) {
    TextStyle fit = Style(80);
    fit.bestFit = true;
    fit.minSize = 8;
    const char* text = "Отримайте щоденний подарунок";
    TextLayoutResult layout = renderer.Layout(text, fit, 300, 90);
    EXPECT_TRUE(layout.fits);
    EXPECT_LT(layout.pixelSize, 80);
    EXPECT_LE(layout.width, 300);
    EXPECT_LE(layout.height, 90);
    TextStyle bigger = fit;
    bigger.bestFit = false;
    bigger.size = layout.pixelSize + 1;
    EXPECT_FALSE(renderer.Layout(text, bigger, 300, 90).fits);

    // Best fit shrinks a long word until it fits whole rather than cut it between letters.
    TextLayoutResult word = renderer.Layout("Українська", fit, 150, 200);
    EXPECT_FALSE(word.wordsCut);
    EXPECT_EQ(word.lines.size(), 1u);
    EXPECT_LE(word.width, 150);

    // A text that fits keeps its size; one that cannot fit stops at the smallest size.
    EXPECT_EQ(renderer.Layout("OK", fit, 300, 200).pixelSize, 80);
    fit.minSize = 20;
    TextLayoutResult tooLong = renderer.Layout("कृपया प्रतीक्षा करें, खेल लोड हो रहा है", fit, 60, 20);
    EXPECT_EQ(tooLong.pixelSize, 20);
    EXPECT_FALSE(tooLong.fits);
}

TEST_F(TextRendererTest, PixelsCarryTheColourAndItsOpacity) {
    TextStyle s = Style(30);
    s.color = Color::Hex(0xFF8000, 0.5f);
    TextImage image;
    renderer.Draw("Coins", s, 0, 0, image);
    int maxAlpha = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        ASSERT_EQ(image.rgba[i], 255);
        ASSERT_EQ(image.rgba[i + 1], 128);
        ASSERT_EQ(image.rgba[i + 2], 0);
        maxAlpha = std::max<int>(maxAlpha, image.rgba[i + 3]);
    }
    EXPECT_NEAR(maxAlpha, 128, 1);
}

TEST_F(TextRendererTest, AnOutlineRimsTheLettersInItsColourAndGrowsTheImageByItsWidth) {
    TextStyle s = Style(60);
    s.color = Color::White();
    s.align = TextAlign::Center;
    TextImage plain, rimmed;
    renderer.Draw("08", s, 300, 100, plain);
    s.outline = 4;
    s.outlineColor = Color::Hex(0x2B2D42);
    renderer.Draw("08", s, 300, 100, rimmed);
    // The same letters in the same place, with room for the rim on every side.
    EXPECT_EQ(rimmed.width, plain.width + 8);
    EXPECT_EQ(rimmed.height, plain.height + 8);
    EXPECT_EQ(rimmed.offsetX, plain.offsetX - 4);
    EXPECT_EQ(rimmed.offsetY, plain.offsetY - 4);
    auto pixel = [](const TextImage& im, int x, int y) { return im.rgba.data() + (size_t(y) * im.width + x) * 4; };
    int letters = 0, rim = 0, stray = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const uint8_t* p = pixel(rimmed, x + 4, y + 4);
            if (plain.AlphaAt(x, y) == 255) {
                // Inside a letter: the fill, opaque.
                letters += p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
            } else if (plain.AlphaAt(x, y) == 0 && p[3] == 255) {
                // Outside the letters: the rim's colour, or nothing.
                rim += p[0] == 0x2B && p[1] == 0x2D && p[2] == 0x42;
                stray += !(p[0] == 0x2B && p[1] == 0x2D && p[2] == 0x42);
            }
        }
    EXPECT_GT(letters, 500);
    EXPECT_GT(rim, 500);
    EXPECT_EQ(stray, 0);
    // A pixel well inside the rim's reach of a letter is covered; one beyond it is clear.
    int covered = 0, beyond = 0;
    for (int y = 0; y < rimmed.height; ++y)
        for (int x = 0; x < rimmed.width; ++x) {
            int nearest = 99;
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx)
                    if (plain.AlphaAt(x - 4 + dx, y - 4 + dy) == 255)
                        nearest = std::min(nearest, int(std::ceil(std::sqrt(dx * dx + dy * dy))));
            const int a = rimmed.AlphaAt(x, y);
            if (nearest <= 3) covered += a == 255 ? 0 : 1;
            if (nearest > 6) beyond += a == 0 ? 0 : 1;
        }
    EXPECT_EQ(covered, 0);
    EXPECT_EQ(beyond, 0);
}

TEST_F(TextRendererTest, EmptyTextAndMissingFontsDrawNothingOrTheLatinFontButNeverFail) {
    TextImage image;
    renderer.Draw("", Style(), 0, 0, image);
    EXPECT_EQ(InkPixels(image), 0);

    FontRegistry bare;
    bare.SetFontFile(S::Devanagari, "/nonexistent/font.ttf");
    TextRenderer withMissing(bare);
    TextImage fallback;
    withMissing.Draw("हिन्दी 1", Style(), 0, 0, fallback);  // drawn with the Latin font: boxes, no crash
    EXPECT_FALSE(bare.HasFont(S::Latin) && fallback.Empty());
    EXPECT_GE(log::ProblemCount(), 1);

    FontRegistry none;
    for (int i = 0; i < kTextScriptCount; ++i) none.SetFontFile(static_cast<S>(i), "");
    TextRenderer nothing(none);
    TextImage empty;
    nothing.Draw("English 中文", Style(), 100, 100, empty);
    EXPECT_TRUE(empty.Empty());
}

TEST_F(TextRendererTest, FontsOfManySizesStayWithinTheOpenLimit) {
    FontRegistry registry;
    TextRenderer many(registry);
    TextImage image;
    for (int size = 10; size < 80; ++size) many.Draw("Score 中文", Style(size), 0, 0, image);
    EXPECT_LE(registry.OpenCount(), FontRegistry::kMaxOpenFonts);
    many.Draw("Score 中文", Style(12), 0, 0, image);  // a size closed long ago opens again
    EXPECT_GT(InkPixels(image), 20);
    EXPECT_EQ(image.pixelSize, 12);
}

}  // namespace
}  // namespace rv
