#include "engine/render/TextBidi.h"

#include <fribidi.h>

#include <vector>

#include "engine/render/TextScript.h"

namespace rv::text {

bool HasLogicalArabic(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        uint32_t cp = DecodeUtf8(utf8, pos);
        if (cp >= 0x0621 && cp <= 0x064A) return true;
    }
    return false;
}

std::string ShapeArabicParagraph(std::string_view utf8, bool rtl, bool* resolvedRtl) {
    std::vector<FriBidiChar> logical;
    logical.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) logical.push_back(DecodeUtf8(utf8, pos));
    std::vector<FriBidiChar> visual(logical.size() + 1);
    FriBidiParType direction = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    // log2vis applies the Arabic joining and ligatures (FRIBIDI_FLAGS_ARABIC) besides reordering.
    FriBidiLevel ok = fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction,
                                      visual.data(), nullptr, nullptr, nullptr);
    if (resolvedRtl) *resolvedRtl = FRIBIDI_IS_RTL(direction);
    if (!ok) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size() + 8);
    for (size_t i = 0; i < logical.size(); ++i) {
        // A ligature leaves a zero-width filler where its second letter was; it has no glyph to draw.
        if (visual[i] == 0xFEFF) continue;
        AppendUtf8(out, visual[i]);
    }
    return out;
}

}  // namespace rv::text
