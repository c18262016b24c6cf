// A text block draws again only when what it shows changed.
#include <gtest/gtest.h>

#include "engine/text/TextBlock.h"

namespace rv {
namespace {

TEST(TextBlockTest, SettingTheSameTextEveryFrameDrawsOnce) {
    TextBlock block;
    TextStyle style;
    style.size = 36;
    for (int frame = 0; frame < 120; ++frame) {
        std::string score = "Score: " + std::to_string(42);
        block.Set(score, style, 400, 80);
    }
    EXPECT_EQ(block.RenderCount(), 1);
    ASSERT_NE(block.texture(), nullptr);
    EXPECT_EQ(block.texture()->width(), block.Image().width);
    std::vector<uint8_t> drawn;
    for (int y = 0; y < block.texture()->height(); ++y)
        for (int x = 0; x < block.texture()->width(); ++x) {
            uint8_t p[4];
            block.texture()->RgbaAt(x, y, p);
            drawn.insert(drawn.end(), p, p + 4);
        }
    // The texture holds what the renderer draws, and only the texture holds it.
    TextImage fresh;
    TextRenderer().Draw("Score: 42", style, 400, 80, fresh);
    EXPECT_EQ(drawn, fresh.rgba);
    EXPECT_TRUE(block.Image().rgba.empty());
    EXPECT_EQ(block.Image().width, fresh.width);
    EXPECT_EQ(block.Image().offsetX, fresh.offsetX);
    EXPECT_EQ(block.Image().offsetY, fresh.offsetY);
}

TEST(TextBlockTest, EachChangeThatShowsDrawsAgainIntoTheSameTexture) {
    TextBlock block;
    TextStyle style;
    ASSERT_TRUE(block.Set("12", style, 200, 50));
    TexturePtr texture = block.texture();
    uint32_t version = texture->version();

    struct Change {
        const char* what;
        void (*apply)(std::string&, TextStyle&, int&);
    } changes[] = {
        {"text", [](std::string& t, TextStyle&, int&) { t = "13"; }},
        {"size", [](std::string&, TextStyle& s, int&) { s.size = 40; }},
        {"colour", [](std::string&, TextStyle& s, int&) { s.color = Color::Hex(0xFFD700); }},
        {"alignment", [](std::string&, TextStyle& s, int&) { s.align = TextAlign::Right; }},
        {"rectangle", [](std::string&, TextStyle&, int& w) { w = 120; }},
        {"font weight", [](std::string&, TextStyle& s, int&) { s.bold = true; }},
    };
    std::string text = "12";
    int width = 200;
    int renders = block.RenderCount();
    for (const Change& c : changes) {
        c.apply(text, style, width);
        EXPECT_TRUE(block.Set(text, style, width, 50)) << c.what;
        EXPECT_FALSE(block.Set(text, style, width, 50)) << c.what;
        EXPECT_EQ(block.RenderCount(), ++renders) << c.what;
        EXPECT_EQ(block.texture(), texture) << c.what;
        EXPECT_GT(texture->version(), version) << c.what;
        version = texture->version();
    }
    EXPECT_EQ(block.Image().pixelSize, 40);

    // Forgetting the image draws again even with the same values; an empty text leaves no texture.
    block.Invalidate();
    EXPECT_TRUE(block.Set(text, style, width, 50));
    EXPECT_TRUE(block.Set("", style, width, 50));
    EXPECT_EQ(block.texture(), nullptr);
}

// A damaged table can hold a text of millions of characters; what is drawn of it is cut, so the
// label costs what a long real text costs, and setting it every frame still draws once.
TEST(TextBlockTest, AnEndlessTextIsDrawnCut) {
    std::string text;
    while (text.size() < 400000) text += "Україна 中文 long words ";
    TextBlock block;
    TextStyle style;
    style.size = 24;
    ASSERT_TRUE(block.Set(text, style, 600, 0));
    EXPECT_FALSE(block.Set(text, style, 600, 0));
    EXPECT_EQ(block.RenderCount(), 1);
    EXPECT_EQ(block.Text(), text);
    size_t drawn = 0;
    std::string last;
    for (const TextLine& line : block.Layout().lines)
        for (const TextSegment& seg : line.segments) {
            drawn += seg.text.size();
            last = seg.text;
        }
    EXPECT_LE(drawn, TextBlock::kMaxDrawnBytes + 3);
    EXPECT_GT(drawn, TextBlock::kMaxDrawnBytes / 2);
    EXPECT_NE(last.find("\u2026"), std::string::npos) << "the cut shows";
}

}  // namespace
}  // namespace rv
