/*
 * Builds the message panel's object tree in code and hands its two labels to the controller, which
 * later writes through those handles. ShowMessage fills in the text and then starts the modal
 * animation on the controller's own object. The OK button and the back key both end in
 * OnOkButtonTap, which dismisses that same object.
 */
#include "game/widgets/MessageCanvasController.h"

#include "engine/input/BackKey.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBind.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Constants.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/widgets/LocalizedText.h"
#include "game/widgets/ScreenLook.h"

namespace rovanta {

MessageCanvasController& MessageCanvasController::AddToCanvas(rv::GameObject& parent, const std::string& name) {
    rv::GameObject& panel = rv::UiFactory::Panel(parent, name);
    panel.GetComponent<rv::CanvasGroup>()->Set(0, false, false);
    // The dimmed backdrop takes every touch while the message is up.
    rv::Image& dim = rv::UiFactory::Picture(panel, "Backdrop", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100}, look::kDim);
    dim.gameObject().GetComponent<rv::RectTransform>()->Stretch(-400, -400, -400, -400);
    rv::Image& card = rv::UiFactory::Picture(panel, "Card", rv::Sprites::Load(look::kCardSprite), {0.5f, 0.5f}, {0, 0},
                                             {900, 520});
    card.border = look::kCardBorder;
    rv::Label& message = rv::UiFactory::Text(card.gameObject(), "MessageText", "", 52, {0.5f, 0.5f}, {0, 70},
                                             {780, 280}, look::kInk);
    message.align = rv::TextAlign::Center;
    message.verticalAlign = rv::TextVerticalAlign::Middle;
    // A long message may shrink from size 52 down to 26 to fit its 780 x 280 box.
    message.bestFit = true;
    message.minFontSize = 26;
    rv::Button& ok = rv::UiFactory::ButtonWithImage(card.gameObject(), "OkButton",
                                                    rv::Sprites::Load(look::kGreenButtonSprite), {0.5f, 0}, {0, 110},
                                                    {340, 130});
    ok.gameObject().AddComponent<rv::PressScale>(1.1f);
    rv::Label& caption = rv::UiFactory::Text(ok.gameObject(), "Text", "", 54, {0.5f, 0.5f}, {0, 6}, {300, 110},
                                             look::kCloud);
    caption.align = rv::TextAlign::Center;
    caption.verticalAlign = rv::TextVerticalAlign::Middle;
    caption.bold = true;
    caption.bestFit = true;
    caption.wrap = false;

    auto& self = panel.AddComponent<MessageCanvasController>();
    self.messageText = &message;
    self.okButtonText = &caption;
    rv::Bind(ok.onClick, self, &MessageCanvasController::OnOkButtonTap);
    // The back key closes the message while it is up, as its OK button does.
    auto& backKey = panel.AddComponent<rv::BackKeyHandler>();
    backKey.layer = Constants::kBackKeyLayerMessage;
    // The callback keeps handles rather than references, so it can test that the group and the
    // controller still exist before it uses them.
    rv::Handle<rv::CanvasGroup> group = panel.GetComponent<rv::CanvasGroup>();
    rv::Handle<MessageCanvasController> h = &self;
    backKey.onBack = [group, h] {
        if (!group || !h || !group->interactable) return false;
        h->OnOkButtonTap();
        return true;
    };
    return self;
}

void MessageCanvasController::Update() {
    // The caption is built empty, so the first Update fills it in; later frames touch it only
    // after a language change.
    if (okLanguage_.Changed()) SetLocalizedText(okButtonText.Get(), TextKeys::kOkButton);
}

void MessageCanvasController::ShowMessage(const std::string& text) {
    // The text goes in before the animation starts, so the panel never pops in with the previous
    // message.
    SetLanguageText(messageText.Get(), text);
    Utilities::ShowModalCanvasWithAnimation(gameObject());
}

void MessageCanvasController::OnOkButtonTap() { Utilities::DismissModalCanvasWithAnimation(gameObject()); }

// A copy's handles must be moved to its own labels, or it would write to the original's.
// Forgetting the language makes the next Update set the copied caption even if the language is
// unchanged.
void MessageCanvasController::RemapReferences(const rv::CloneMap& map) {
    messageText = map.Remap(messageText);
    okButtonText = map.Remap(okButtonText);
    okLanguage_.Forget();
}

}  // namespace rovanta
