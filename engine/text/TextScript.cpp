#include "engine/text/TextScript.h"

namespace rv::text {

ScriptClass ClassifyCodepoint(uint32_t cp) {
    using S = TextScript;
    // Combining marks join whatever they sit on.
    if ((cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x200B && cp <= 0x200F) || cp == 0xFEFF) return {S::Latin, true};
    if (cp < 0x80) {
        bool letter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        return {S::Latin, !letter};
    }
    if (cp <= 0x024F) {
        // Latin-1 punctuation and signs (no-break space, guillemets, ×, ÷) are neutral; the rest are letters.
        bool neutral = cp < 0xC0 || cp == 0xD7 || cp == 0xF7;
        return {S::Latin, neutral};
    }
    if (cp >= 0x0400 && cp <= 0x052F) return {S::Cyrillic, false};
    if (cp >= 0x1C80 && cp <= 0x1C8F) return {S::Cyrillic, false};
    // Arabic-Indic digits and Arabic punctuation count as Arabic: only the Arabic font has them.
    if (cp >= 0x0600 && cp <= 0x06FF) return {S::Arabic, false};
    if ((cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF)) return {S::Arabic, false};
    if (cp >= 0xFB50 && cp <= 0xFDFF) return {S::Arabic, false};
    if (cp >= 0xFE70 && cp <= 0xFEFE) return {S::Arabic, false};
    if (cp >= 0x0900 && cp <= 0x097F) return {S::Devanagari, false};
    if (cp >= 0xA8E0 && cp <= 0xA8FF) return {S::Devanagari, false};
    if (cp >= 0x1E00 && cp <= 0x1EFF) return {S::Latin, false};
    if (cp >= 0x2000 && cp <= 0x2BFF) return {S::Latin, true};  // general punctuation, symbols, arrows
    if ((cp >= 0x2E80 && cp <= 0x2FDF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x3040 && cp <= 0x30FF) ||
        (cp >= 0x3100 && cp <= 0x312F) || (cp >= 0x31F0 && cp <= 0x31FF) || (cp >= 0x3200 && cp <= 0x33FF) ||
        (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF)) {
        return {S::Han, false};
    }
    if (cp >= 0xFE00 && cp <= 0xFE0F) return {S::Latin, true};  // variation selectors
    return {S::Latin, true};
}

const char* ScriptTag(TextScript script) {
    switch (script) {
        case TextScript::Latin: return "Latn";
        case TextScript::Cyrillic: return "Cyrl";
        case TextScript::Arabic: return "Arab";
        case TextScript::Devanagari: return "Deva";
        case TextScript::Han: return "Hani";
    }
    return "Zyyy";
}

const char* ScriptName(TextScript script) {
    switch (script) {
        case TextScript::Latin: return "Latin";
        case TextScript::Cyrillic: return "Cyrillic";
        case TextScript::Arabic: return "Arabic";
        case TextScript::Devanagari: return "Devanagari";
        case TextScript::Han: return "Han";
    }
    return "?";
}

std::vector<TextRun> SplitScriptRuns(std::string_view utf8) {
    std::vector<TextRun> runs;
    size_t leadingNeutralEnd = 0;  // bytes of neutrals before the first strong character
    bool haveStrong = false;
    size_t pos = 0;
    while (pos < utf8.size()) {
        size_t start = pos;
        ScriptClass c = ClassifyCodepoint(DecodeUtf8(utf8, pos));
        if (c.neutral) {
            if (haveStrong)
                runs.back().end = pos;
            else
                leadingNeutralEnd = pos;
            continue;
        }
        if (!haveStrong) {
            runs.push_back({c.script, 0, pos});  // the leading neutrals join the first run
            haveStrong = true;
        } else if (runs.back().script == c.script) {
            runs.back().end = pos;
        } else {
            runs.push_back({c.script, start, pos});
        }
    }
    if (!haveStrong && leadingNeutralEnd > 0) runs.push_back({TextScript::Latin, 0, leadingNeutralEnd});
    return runs;
}

uint32_t DecodeUtf8(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = b0 >= 0xF5 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 ? 1 : -1;
    if (extra < 0 || pos + extra >= s.size()) {  // a stray or cut-off sequence
        ++pos;
        return 0xFFFD;
    }
    uint32_t cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            pos += i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsBreakSpace(uint32_t cp) { return cp == ' ' || cp == 0x3000 || cp == '\t'; }

bool IsHanBreakable(uint32_t cp) {
    return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        const int extra = b0 >= 0xF5 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC2 ? 1 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) return false;  // a stray or cut-off sequence
        uint32_t cp = b0 & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += size_t(extra) + 1;
    }
    return true;
}

}  // namespace rv::text
