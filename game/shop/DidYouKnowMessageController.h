#pragma once
// The did-you-know message: a fact popped in over the screen on a card with a lit bulb, and a
// "Got it!" button. The shop opens a bought fact in it; the gift scene presents a won fact in it and
// sets goPreviouseSceneOnTap, so the button leaves for the scene the player came from.
//
//   auto& message = DidYouKnowMessageController::AddToCanvas(canvas);
//   message.goPreviouseSceneOnTap = true;
//   message.ShowWithMessage(Utilities::LocalizedString(fact.key));
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rv {
class GameObject;
class Label;
}  // namespace rv

namespace rovanta {

class DidYouKnowMessageController : public rv::ComponentT<DidYouKnowMessageController> {
public:
    // Scene-set references.
    rv::Handle<rv::Label> text;
    rv::Handle<rv::Label> okButtonText;
    /// The button loads the remembered scene at once instead of closing the message.
    bool goPreviouseSceneOnTap = false;
    /// The message is up (from ShowWithMessage until its button is tapped).
    bool isShowing = false;

    /// Builds the hidden message panel "<name>" over the whole of `parent` (a dimmed backdrop that
    /// takes every touch, the card with its bulb, the text and the button "OkButton" with an
    /// OkButtonScript), with this controller on it and the button bound.
    static DidYouKnowMessageController& AddToCanvas(rv::GameObject& parent,
                                                    const std::string& name = "DidYouKnowMessagePanel");

    /// Puts `message` on the card and pops the panel in.
    void ShowWithMessage(const std::string& message);
    /// The button: the message closes, or the game goes back to the remembered scene.
    void OnGotItClick();

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
