#pragma once
// Localization: the selected language, the language button's cycle, and the texts of each language
// loaded from its packaged table on first use and kept for the life of the game.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameWideState.h"

namespace rovanta::localization {

std::string GetLastSelectedLanguageCode();
/// Selects the language after the present one in code order (after the last, the first) and returns it.
std::string UpdateNextSelectedLanguageCode();
LocalizationTable GetLocalizationDictionary(const std::string& localizationCode);
/// The entries of a table's lines; Arabic texts are shaped. `path` names the table in log lines.
LocalizationTable ParseLocalizationTable(const std::vector<std::string>& lines, bool isArabic, const std::string& path);
/// The text for `key` in the selected language, or the key itself.
const std::string& LocalizedString(std::string_view key);

}  // namespace rovanta::localization
