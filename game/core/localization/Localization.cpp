// Localization: the selected language, the language button's cycle, and the texts of each language
// loaded from its packaged table on first use and kept for the life of the game.
//
// A table line is an entry when it holds exactly four double quotes: the key stands between the
// first two, the text between the last two (`"pause_text_key" = "Pause";`); every other line is a
// comment. Arabic texts are shaped once, as their table loads, into joined letters in the order
// they are drawn, so the text display draws them as they stand.
#include "game/core/localization/Localization.h"

#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/PrefsStore.h"
#include "engine/text/TextBidi.h"
#include "engine/text/TextScript.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"

namespace rovanta::localization {

namespace {

constexpr const char* kTablesFolder = "Localization/";
constexpr const char* kArabicCode = "AR";
constexpr uint32_t kHamza = 0x0621;
constexpr uint32_t kHamzaIsolatedForm = 0xFE80;
constexpr uint32_t kTatweel = 0x0640;

// Vowel marks and the other combining signs written over and under Arabic letters (fathatan to
// the wavy hamza below, and the superscript alef). The game's Arabic is shown without them.
bool IsArabicDiacritic(uint32_t cp) { return (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670; }

// Arabic-Indic and Persian digits; the game writes every number with 0-9.
int EasternDigitValue(uint32_t cp) {
    if (cp >= 0x0660 && cp <= 0x0669) return int(cp - 0x0660);
    if (cp >= 0x06F0 && cp <= 0x06F9) return int(cp - 0x06F0);
    return -1;
}

// One Arabic text in the form the text display draws as plain left-to-right text: no diacritics,
// Western digits, letters joined into their presentation forms (with the lam-alef ligatures) and
// each line put in visual order as a right-to-left paragraph.
std::string ShapeArabic(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const uint32_t cp = rv::text::DecodeUtf8(text, pos);
        if (IsArabicDiacritic(cp)) continue;
        const int digit = EasternDigitValue(cp);
        if (digit >= 0)
            plain.push_back(char('0' + digit));
        else
            rv::text::AppendUtf8(plain, cp);
    }
    std::string shaped;
    shaped.reserve(plain.size() + 8);
    for (size_t start = 0;;) {
        const size_t feed = plain.find('\n', start);
        const std::string_view line = std::string_view(plain).substr(start, feed - start);
        const std::string visual = rv::text::ShapeArabicParagraph(line, /*rtl=*/true);
        for (size_t pos = 0; pos < visual.size();) {
            const uint32_t cp = rv::text::DecodeUtf8(visual, pos);
            // The shaper leaves the hamza, which never joins, in its reading form; the text display
            // would take a line holding one for unshaped Arabic and reorder it once more. The hamza
            // has a single display form. The tatweel only stretches a joint and has none: it goes.
            if (cp == kHamza)
                rv::text::AppendUtf8(shaped, kHamzaIsolatedForm);
            else if (cp != kTatweel)
                rv::text::AppendUtf8(shaped, cp);
        }
        if (feed == std::string::npos) break;
        shaped.push_back('\n');
        start = feed + 1;
    }
    return shaped;
}

// The key itself, for a text that no table holds: kept here so that the reference handed out stays
// valid. Grows by one entry per distinct missing key.
const std::string& ShownKey(std::string_view key) {
    static std::set<std::string, std::less<>> keys;
    auto it = keys.find(key);
    if (it == keys.end()) it = keys.emplace(key).first;
    return *it;
}

// Stored codes are two letters; anything much longer is no language at all.
constexpr size_t kLongestLanguageCode = 16;
constexpr const char* kUnknownCode = "??";

// A code the language table does not hold: one line, and its lookups show keys from then on
// without looking for a table.
bool IsUnknownCode(const std::string& code) {
    static std::set<std::string, std::less<>> unknown;
    if (unknown.count(code)) return true;
    if (Utilities::allLanguages.count(code)) return false;
    unknown.insert(code);
    RV_LOG_WARN("LOCALIZATION", "the stored language \"%s\" is none of the game's; the screens show text keys",
                code.c_str());
    return true;
}

// A missing or empty table is tried again on every lookup; say so once per language.
void WarnEmptyTable(const std::string& code) {
    static std::set<std::string> reported;
    if (reported.insert(rv::paths::AssetRoot() + '\n' + code).second)
        RV_LOG_WARN("LOCALIZATION", "no texts for language \"%s\"; the screens show text keys", code.c_str());
}

}  // namespace

std::string GetLastSelectedLanguageCode() {
    // Read on every lookup: a damaged store's megabyte of "code" is not copied each time, it reads
    // as a code no table has.
    std::string code = rv::Prefs::GetString(Constants::LastSelectedLanguageKey, {}, kLongestLanguageCode, kUnknownCode);
    return code.empty() ? Constants::DefaultLanguageCodeKey : code;
}

std::string UpdateNextSelectedLanguageCode() {
    const std::string current = GetLastSelectedLanguageCode();
    // A code the game does not know counts as standing before the first, so the button moves to it.
    int position = -1;
    int index = 0;
    for (const auto& [code, name] : Utilities::allLanguages) {
        if (code == current) position = index;
        ++index;
    }
    int next = position + 1 < int(Utilities::allLanguages.size()) ? position + 1 : 0;
    std::string nextCode = std::next(Utilities::allLanguages.begin(), next)->first;
    rv::Prefs::SetString(Constants::LastSelectedLanguageKey, nextCode);
    rv::Prefs::Save();
    return nextCode;
}

LocalizationTable GetLocalizationDictionary(const std::string& localizationCode) {
    const std::string path = kTablesFolder + localizationCode;
    const auto lines = catalogue::LoadTextLinesFromFile(path);
    if (!lines) return {};
    return ParseLocalizationTable(*lines, localizationCode == kArabicCode, path);
}

LocalizationTable ParseLocalizationTable(const std::vector<std::string>& lines, bool isArabic,
                                         const std::string& path) {
    LocalizationTable table;
    size_t notText = 0, firstNotText = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // A table is UTF-8 text; a line that is not (a damaged or foreign file) shows nothing.
        if (!rv::text::IsValidUtf8(line)) {
            if (notText++ == 0) firstNotText = i + 1;
            continue;
        }
        size_t quotes[4];
        int count = 0;
        for (size_t pos = line.find('"'); pos != std::string_view::npos; pos = line.find('"', pos + 1)) {
            if (count == 4) {
                count = 5;
                break;
            }
            quotes[count++] = pos;
        }
        if (count != 4) continue;
        std::string key(line.substr(quotes[0] + 1, quotes[1] - quotes[0] - 1));
        std::string_view text = line.substr(quotes[2] + 1, quotes[3] - quotes[2] - 1);
        if (table.count(key)) {
            // The first entry stays, as a reader of the file would expect.
            RV_LOG_WARN("LOCALIZATION", "%s line %zu: \"%s\" is already defined; this entry is ignored", path.c_str(),
                        i + 1, key.c_str());
            continue;
        }
        table.emplace(std::move(key), isArabic ? ShapeArabic(text) : std::string(text));
    }
    // An empty table is read again on the next lookup: the fault is told once a table.
    static std::set<std::string> reported;
    if (notText > 0 && reported.insert(rv::paths::AssetRoot() + '\n' + path).second)
        RV_LOG_WARN("LOCALIZATION", "%s: %zu lines are not UTF-8 text (the first is line %zu); they are skipped",
                    path.c_str(), notText, firstNotText);
    return table;
}

const std::string& LocalizedString(std::string_view key) {
    const std::string code = GetLastSelectedLanguageCode();
    auto cached = Utilities::allLocalizationData.find(code);
    if (cached == Utilities::allLocalizationData.end()) {
        if (IsUnknownCode(code)) return ShownKey(key);
        LocalizationTable table = GetLocalizationDictionary(code);
        // An empty table is not kept: a missing table is looked for again on the next lookup.
        if (table.empty()) {
            WarnEmptyTable(code);
            return ShownKey(key);
        }
        cached = Utilities::allLocalizationData.emplace(code, std::move(table)).first;
    }
    const auto text = cached->second.find(key);
    return text != cached->second.end() ? text->second : ShownKey(key);
}

}  // namespace rovanta::localization
