#pragma once
// Arabic typed in reading order, made ready for a left-to-right shaper: FriBidi joins the letters into
// their presentation forms (with the lam-alef ligatures) and puts the paragraph in visual order.
#include <string>
#include <string_view>

namespace rv::text {

/// True when `utf8` holds Arabic letters in reading order (U+0621..U+064A), not yet shaped.
bool HasLogicalArabic(std::string_view utf8);

/// One paragraph (no line breaks) shaped and in visual order. With `rtl` the paragraph runs right to
/// left; otherwise its first strong letter decides. `resolvedRtl`, when given, receives the direction.
std::string ShapeArabicParagraph(std::string_view utf8, bool rtl, bool* resolvedRtl = nullptr);

}  // namespace rv::text
