#pragma once
// The writing systems the game's seven languages use, and the splitting of a line into runs of one
// script each: every run is shaped with the font and HarfBuzz script of its writing system.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rv {

enum class TextScript : uint8_t {
    Latin,  // also digits, spaces and punctuation when nothing else surrounds them
    Cyrillic,
    Arabic,  // logical letters and the presentation forms of already shaped text
    Devanagari,
    Han,  // ideographs, kana, CJK punctuation and fullwidth forms
};
inline constexpr int kTextScriptCount = 5;

/// A byte range [begin, end) of a UTF-8 string written in one script.
struct TextRun {
    TextScript script = TextScript::Latin;
    size_t begin = 0, end = 0;
    bool operator==(const TextRun&) const = default;
};

namespace text {

/// What a code point says about its run: a script of its own, or neutral (digits, spaces,
/// punctuation, marks) which joins the run around it.
struct ScriptClass {
    TextScript script;
    bool neutral;
};
ScriptClass ClassifyCodepoint(uint32_t cp);

/// The HarfBuzz script tag of a script ("Latn", "Cyrl", "Arab", "Deva", "Hani").
const char* ScriptTag(TextScript script);
/// "Latin", "Cyrillic", ... for log lines.
const char* ScriptName(TextScript script);

/// Splits `utf8` into runs of one script. Neutral characters join the run before them (or the first
/// run that follows, at the start of the text). A text of neutrals only is one Latin run.
std::vector<TextRun> SplitScriptRuns(std::string_view utf8);

/// Decodes the code point at byte `pos` and moves `pos` past it. Malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view utf8, size_t& pos);
/// True when `text` is well-formed UTF-8 (no stray, cut-off, overlong or surrogate sequences).
bool IsValidUtf8(std::string_view text);
/// Appends the UTF-8 form of `cp`.
void AppendUtf8(std::string& out, uint32_t cp);

/// True for a code point that lets a line break after it: a space (also the ideographic space).
bool IsBreakSpace(uint32_t cp);
/// True for ideographs and kana, between which a line may break anywhere.
bool IsHanBreakable(uint32_t cp);

}  // namespace text
}  // namespace rv
