/*
 * Turns Arabic in reading order into presentation forms in visual order, using FriBidi on decoded
 * code points and encoding the result back to UTF-8. One path shapes and reorders a whole
 * paragraph in a single call. The other splits the work: a constructor shapes once and keeps code
 * points, bidi types, levels and byte offsets in parallel arrays, and each line is later cut from
 * those arrays and reordered alone.
 */
#include "engine/text/TextBidi.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/text/TextScript.h"

namespace rv::text {
namespace {

// The class stores plain integer vectors and casts their data to FriBidi's types, so the sizes
// must match.
static_assert(sizeof(FriBidiChar) == sizeof(uint32_t) && sizeof(FriBidiCharType) == sizeof(uint32_t) &&
              sizeof(FriBidiLevel) == sizeof(int8_t) && sizeof(FriBidiParType) == sizeof(uint32_t));

// A ligature leaves a zero-width filler where its second letter was; it has no glyph to draw.
constexpr uint32_t kLigatureFiller = 0xFEFF;

std::vector<FriBidiChar> Decode(std::string_view utf8) {
    std::vector<FriBidiChar> out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) out.push_back(DecodeUtf8(utf8, pos));
    return out;
}

}  // namespace

bool HasLogicalArabic(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t cp = DecodeUtf8(utf8, pos);
        if (cp >= 0x0621 && cp <= 0x064A) return true;
    }
    return false;
}

std::string ShapeArabicParagraph(std::string_view utf8, bool rtl, bool* resolvedRtl) {
    std::vector<FriBidiChar> logical = Decode(utf8);
    // The spare element is never read; it keeps data() non-null for empty text.
    std::vector<FriBidiChar> visual(logical.size() + 1);
    FriBidiParType direction = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    // log2vis applies the Arabic joining and ligatures (FRIBIDI_FLAGS_ARABIC) besides reordering.
    FriBidiLevel ok = fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction,
                                      visual.data(), nullptr, nullptr, nullptr);
    if (resolvedRtl) *resolvedRtl = FRIBIDI_IS_RTL(direction);
    // On failure the caller gets its text back unshaped and in reading order.
    if (!ok) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() + 8);
    for (size_t i = 0; i < logical.size(); ++i) {
        if (visual[i] != kLigatureFiller) AppendUtf8(out, visual[i]);
    }
    return out;
}

BidiParagraph::BidiParagraph(std::string_view utf8, bool rtl) {
    chars_ = Decode(utf8);
    const auto len = static_cast<FriBidiStrIndex>(chars_.size());
    types_.resize(chars_.size());
    levels_.resize(chars_.size());
    std::vector<FriBidiBracketType> brackets(chars_.size());
    std::vector<FriBidiArabicProp> joining(chars_.size());
    auto* types = reinterpret_cast<FriBidiCharType*>(types_.data());
    auto* levels = reinterpret_cast<FriBidiLevel*>(levels_.data());

    fribidi_get_bidi_types(chars_.data(), len, types);
    // Bracket lookup reads the bidi types, so those must be filled first.
    fribidi_get_bracket_types(chars_.data(), len, types, brackets.data());
    FriBidiParType direction = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    // Zero means failure: one uniform level then stands in for the whole paragraph.
    if (fribidi_get_par_embedding_levels_ex(types, brackets.data(), len, &direction, levels) == 0) {
        std::fill(levels_.begin(), levels_.end(), static_cast<int8_t>(rtl ? 1 : 0));
        direction = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    }
    baseDir_ = direction;
    rtl_ = FRIBIDI_IS_RTL(direction);
    // Joining looks at the letters around each one in reading order; it does not depend on lines.
    fribidi_get_joining_types(chars_.data(), len, joining.data());
    // Refines the joining types in place, which fribidi_shape then reads. Shaping replaces letters
    // without changing the count, so types_ and levels_ still match chars_ by index.
    fribidi_join_arabic(types, len, levels, joining.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels, len, joining.data(), chars_.data());

    offsets_.reserve(chars_.size() + 1);
    // Fillers are encoded too, keeping one offset per code point: characters of 1, 3 and 3 bytes
    // give 0, 1, 4, 7.
    for (uint32_t cp : chars_) {
        offsets_.push_back(static_cast<uint32_t>(text_.size()));
        AppendUtf8(text_, cp);
    }
    offsets_.push_back(static_cast<uint32_t>(text_.size()));
}

std::string BidiParagraph::VisualLine(size_t begin, size_t end) const {
    // Byte offsets become indices: with offsets 0, 1, 4, 7, bytes [1, 7) select characters 1 and
    // 2.
    size_t first = std::lower_bound(offsets_.begin(), offsets_.end(), begin) - offsets_.begin();
    size_t last = std::lower_bound(offsets_.begin(), offsets_.end(), end) - offsets_.begin();
    last = std::min(last, chars_.size());
    std::string out;
    if (first >= last) return out;
    std::vector<FriBidiChar> line(chars_.begin() + first, chars_.begin() + last);
    // A copy, because reordering resets the levels of trailing whitespace for this line only.
    std::vector<FriBidiLevel> levels(levels_.begin() + first, levels_.begin() + last);
    const auto* types = reinterpret_cast<const FriBidiCharType*>(types_.data()) + first;
    // The line offset is 0 because all three arrays already start at the line.
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, types,
                             static_cast<FriBidiStrIndex>(line.size()), 0, baseDir_, levels.data(), line.data(),
                             nullptr) == 0) {
        if (rtl_) std::reverse(line.begin(), line.end());  // the best guess when FriBidi fails
    }
    out.reserve(end - begin);
    for (uint32_t cp : line) {
        if (cp != kLigatureFiller) AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace rv::text
