#pragma once
// Arabic typed in reading order, made ready for a left-to-right shaper: FriBidi joins the letters into
// their presentation forms (with the lam-alef ligatures) and puts the text in visual order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv::text {

/// True when `utf8` holds Arabic letters in reading order (U+0621..U+064A), not yet shaped.
bool HasLogicalArabic(std::string_view utf8);

/// One paragraph (no line breaks) shaped and in visual order, as one line. With `rtl` the paragraph
/// runs right to left; otherwise its first strong letter decides. `resolvedRtl` receives the direction.
std::string ShapeArabicParagraph(std::string_view utf8, bool rtl, bool* resolvedRtl = nullptr);

/// A paragraph joined into presentation forms but still in reading order, so that its lines can be
/// broken in reading order and each line then put in visual order on its own (a Latin phrase that
/// a line break cuts keeps its words in order on both lines).
class BidiParagraph {
public:
    /// Shapes one paragraph; `rtl` as for ShapeArabicParagraph.
    BidiParagraph(std::string_view utf8, bool rtl);

    /// The shaped text in reading order (UTF-8).
    const std::string& Text() const { return text_; }
    /// The paragraph's resolved direction.
    bool Rtl() const { return rtl_; }
    /// Bytes [begin, end) of Text() (on code point boundaries) as one line in visual order.
    std::string VisualLine(size_t begin, size_t end) const;

private:
    std::string text_;
    std::vector<uint32_t> offsets_;  // byte offset in text_ of each code point, then text_.size()
    std::vector<uint32_t> chars_;    // shaped code points
    std::vector<uint32_t> types_;    // bidi types
    std::vector<int8_t> levels_;     // embedding levels
    uint32_t baseDir_ = 0;
    bool rtl_ = false;
};

}  // namespace rv::text
