#pragma once
// Labels that follow the selected language: the text of a key, laid out right to left for Arabic.
// A screen that stays up (the menu, a message) watches the language each frame and sets its
// captions again when it changes, so a change shows on the next frame.
#include <optional>
#include <string>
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

/// The selected language as a screen last saw it. Looking it up costs one store read; setting a
/// screen's captions again costs a table lookup each, so a screen does that only on a change.
class LanguageWatch {
public:
    /// True on the first call and whenever the selected language differs from the one the last
    /// call saw.
    bool Changed();
    /// The next Changed() is true whatever the language (a copied screen sets its own captions).
    void Forget() { seen_.reset(); }

private:
    std::optional<std::string> seen_;
};

}  // namespace rovanta
