/*
 * Puts text on labels in the selected language, with both setters ending in SetLanguageText, which
 * sets the direction before the text.
 */
#include "game/widgets/LocalizedText.h"

#include "engine/ui/Label.h"
#include "game/core/Utilities.h"

namespace rovanta {

namespace {
// The one right-to-left language of the game.
constexpr std::string_view kArabicCode = "AR";
}  // namespace

bool IsRightToLeftLanguage() { return Utilities::GetLastSelectedLanguageCode() == kArabicCode; }

void SetLanguageText(rv::Label* label, std::string_view text) {
    if (!label) return;
    label->rtl = IsRightToLeftLanguage();
    label->SetText(text);
}

void SetLocalizedText(rv::Label* label, std::string_view key) {
    if (label) SetLanguageText(label, Utilities::LocalizedString(key));
}

bool LanguageWatch::Changed() {
    std::string code = Utilities::GetLastSelectedLanguageCode();
    // An empty optional equals no string, not even an empty one, so the first call reports a
    // change.
    if (seen_ == code) return false;
    seen_ = std::move(code);
    return true;
}

}  // namespace rovanta
