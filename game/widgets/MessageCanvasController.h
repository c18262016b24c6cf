#pragma once
// The one-message panel: a text and an OK button, popped in over a screen for errors (the
// leaderboard service that could not sign the player in) and dismissed by its OK button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/widgets/LocalizedText.h"

namespace rv {
class GameObject;
class Label;
}  // namespace rv

namespace rovanta {

class MessageCanvasController : public rv::ComponentT<MessageCanvasController> {
public:
    // Scene-set references.
    rv::Handle<rv::Label> messageText;
    rv::Handle<rv::Label> okButtonText;

    /// Builds a hidden message panel "<name>" over the whole of `parent` (a dimmed backdrop that
    /// takes the touches, a card with the message and the OK button "OkButton"), with this
    /// controller on it and the OK button bound.
    static MessageCanvasController& AddToCanvas(rv::GameObject& parent, const std::string& name = "MessagePanel");

    /// The OK caption follows the selected language.
    void Update() override;
    /// Sets the message and pops the panel in.
    void ShowMessage(const std::string& text);
    /// The OK button: the panel pops out.
    void OnOkButtonTap();

    void RemapReferences(const rv::CloneMap& map) override;

private:
    LanguageWatch okLanguage_;
};

}  // namespace rovanta
