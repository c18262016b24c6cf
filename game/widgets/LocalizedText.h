#pragma once
// Labels that follow the selected language: the text of a key, laid out right to left for Arabic.
// Screens call it every frame, so a language change shows on the next frame.
#include <string_view>

namespace rv {
class Label;
}  // namespace rv

namespace rovanta {

/// True while the selected language is written right to left.
bool IsRightToLeftLanguage();
/// Sets `label` (when there is one) to the text of `key` in the selected language.
void SetLocalizedText(rv::Label* label, std::string_view key);
/// Sets `label` to `text`, laid out in the selected language's direction.
void SetLanguageText(rv::Label* label, std::string_view text);

}  // namespace rovanta
