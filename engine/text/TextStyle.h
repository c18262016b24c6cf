#pragma once
// How a text is drawn in its rectangle: size, colour, alignment, wrapping and direction.
#include "engine/core/Math.h"

namespace rv {

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextVerticalAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    /// Em size in pixels (the largest size when bestFit is on).
    int size = 32;
    Color color = Color::White();
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    /// Breaks lines at spaces (and between Han characters) to stay within the rectangle's width; a word
    /// wider than the whole line is broken between letters (never an Arabic or Devanagari word).
    bool wrap = true;
    /// Line advance as a multiple of the font's line height.
    float lineSpacing = 1.0f;
    /// A right-to-left language: Left and Right alignment swap (the start of a line is its right end),
    /// and lines of Arabic are filled from the right end of the visual order, where the reading starts.
    bool rtl = false;
    /// Shrinks the size (down to minSize) until the whole text fits the rectangle with no word cut.
    bool bestFit = false;
    int minSize = 10;
    /// Arabic typed in reading order (U+0621..U+064A letters) is joined into presentation forms and put
    /// in visual order before drawing. Text already in presentation forms is drawn as it stands.
    bool shapeArabic = true;
    /// A rim drawn round every letter, `outline` pixels wide, in `outlineColor` (under the letters),
    /// so a light text reads over a light backdrop. 0 draws none. The image grows by the rim on
    /// every side; the layout does not.
    int outline = 0;
    Color outlineColor = Color::Black();

    bool operator==(const TextStyle&) const = default;
};

}  // namespace rv
