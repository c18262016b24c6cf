#pragma once
// Lays text out in a rectangle and draws it into RGBA pixels. A paragraph is split into runs by
// script, each run shaped by HarfBuzz (through SDL_ttf) with its own font and script tag; lines break
// at spaces, and anywhere between Han characters. Arabic in reading order is joined, broken into
// lines in reading order, and each line put in visual order (see TextStyle::shapeArabic). Arabic that
// arrives already shaped and in visual order is drawn left to right as it stands; with rtl its lines
// are filled from the right end of the visual order, where the reading starts.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontRegistry.h"
#include "engine/text/TextImage.h"
#include "engine/text/TextScript.h"
#include "engine/text/TextStyle.h"

namespace rv {
namespace text {
class BidiParagraph;
}

/// A piece of a line in one script, in visual order, x in pixels from the line's left end.
struct TextSegment {
    TextScript script = TextScript::Latin;
    std::string text;
    int x = 0, width = 0;
};

struct TextLine {
    std::vector<TextSegment> segments;  // left to right
    int x = 0, y = 0;                   // top-left in the image, pixels
    int width = 0, height = 0;
    int ascent = 0;  // from the line's top to its baseline
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    int width = 0, height = 0;  // of the whole block, pixels
    int pixelSize = 0;          // the size laid out at
    bool fits = true;           // false when the text overflows the rectangle even at the smallest size
    bool wordsCut = false;      // a word wider than the rectangle was broken between letters
};

class TextRenderer {
public:
    explicit TextRenderer(FontRegistry& fonts = FontRegistry::Shared());

    /// Lays `text` out in a rectangle of `boxWidth` x `boxHeight` pixels; 0 leaves that side unbounded
    /// (no wrapping, no shrinking for it). Lines are placed as `style` aligns them within the block.
    TextLayoutResult Layout(std::string_view text, const TextStyle& style, int boxWidth, int boxHeight);
    /// Draws a layout in the style's colour into `out` (resized; offsets set for the same rectangle).
    void Render(const TextLayoutResult& layout, const TextStyle& style, int boxWidth, int boxHeight, TextImage& out);
    /// Layout and Render in one call.
    void Draw(std::string_view text, const TextStyle& style, int boxWidth, int boxHeight, TextImage& out);

    /// Width in pixels of one run shaped on its own (no wrapping); 0 when nothing can be drawn.
    int MeasureRun(std::string_view utf8, TextScript script, int pixelSize, bool bold = false);

private:
    struct Paragraph {
        std::string text;  // in visual order, or in reading order when bidi is set
        std::vector<TextRun> runs;
        bool fillFromEnd = false;  // visual right-to-left text: the first line is taken from its end
        std::shared_ptr<const text::BidiParagraph> bidi;  // Arabic typed in reading order
    };
    void Prepare(std::string_view text, const TextStyle& style);
    void SplitUncovered(std::string_view text, std::vector<TextRun>& runs, bool bold);
    TextLayoutResult LayoutAt(const TextStyle& style, int pixelSize, int boxWidth, int boxHeight);
    void LayoutParagraph(const Paragraph& paragraph, const TextStyle& style, int pixelSize, int maxWidth,
                         TextLayoutResult& out);
    void AddLine(const Paragraph& paragraph, size_t begin, size_t end, const TextStyle& style, int pixelSize,
                 TextLayoutResult& out);

    /// Turns the letters' coverage in `image` into letters of `fill` over a rim `rim` pixels wide.
    static void AddOutline(TextImage& image, int rim, Color fill, Color rimColor);

    TTF_Font* FontFor(TextScript script, int pixelSize, bool bold);

    FontRegistry& fonts_;
    bool probing_ = false;  // best fit trying sizes: measure with the registry's resizable fonts
    std::vector<Paragraph> paragraphs_;
};

}  // namespace rv
