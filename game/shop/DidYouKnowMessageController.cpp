#include "game/shop/DidYouKnowMessageController.h"

#include "engine/input/BackKey.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Constants.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/shop/OkButtonScript.h"
#include "game/widgets/LocalizedText.h"
#include "game/widgets/ScreenLook.h"

namespace rovanta {

namespace {
// The card fits a portrait phone too (its canvas is about 1080 units wide there).
constexpr rv::Vec2 kCardSize{980, 640};
// The longest facts (Hindi, Russian) fit the text area from this size down.
constexpr int kTextSize = 54;
constexpr int kTextMinSize = 26;
// How far the button's face stands above its base, canvas units.
constexpr float kFaceRaise = 12;
}  // namespace

DidYouKnowMessageController& DidYouKnowMessageController::AddToCanvas(rv::GameObject& parent, const std::string& name) {
    rv::GameObject& panel = rv::UiFactory::Panel(parent, name);
    panel.GetComponent<rv::CanvasGroup>()->Set(0, false, false);
    rv::Image& dim = rv::UiFactory::Picture(panel, "Backdrop", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100}, look::kDim);
    dim.gameObject().GetComponent<rv::RectTransform>()->Stretch(-400, -400, -400, -400);
    rv::Image& card = rv::UiFactory::Picture(panel, "Card", rv::Sprites::Load(look::kCardSprite), {0.5f, 0.5f},
                                             {0, -30}, kCardSize);
    card.border = look::kCardBorder;
    rv::Image& bulb = rv::UiFactory::Picture(card.gameObject(), "Bulb", rv::Sprites::Load("Shop Scene/bulbBadge"),
                                             {0.5f, 1}, {0, 10}, {200, 200});
    bulb.preserveAspect = true;
    bulb.raycastTarget = false;
    rv::Label& message = rv::UiFactory::Text(card.gameObject(), "Text", "", kTextSize, {0.5f, 0.5f}, {0, 40},
                                             {kCardSize.x - 120, 330}, look::kInk);
    message.align = rv::TextAlign::Center;
    message.verticalAlign = rv::TextVerticalAlign::Middle;
    message.bestFit = true;
    message.minFontSize = kTextMinSize;

    // The button is its base; the face is a child raised above it that a press pushes down.
    rv::Button& ok = rv::UiFactory::ButtonWithImage(card.gameObject(), "OkButton",
                                                    rv::Sprites::Load("Shop Scene/okButtonBase"), {0.5f, 0}, {0, 100},
                                                    {360, 120});
    rv::Image& face = rv::UiFactory::Picture(ok.gameObject(), "Face", rv::Sprites::Load("Shop Scene/okButtonFace"),
                                             {0.5f, 0.5f}, {0, kFaceRaise}, {360, 120});
    face.raycastTarget = false;
    rv::Label& caption = rv::UiFactory::Text(face.gameObject(), "Text", "", 52, {0.5f, 0.5f}, {0, 0}, {310, 100},
                                             look::kCloud);
    caption.align = rv::TextAlign::Center;
    caption.verticalAlign = rv::TextVerticalAlign::Middle;
    caption.bold = true;
    caption.bestFit = true;
    caption.minFontSize = 24;
    caption.wrap = false;
    auto& press = ok.gameObject().AddComponent<OkButtonScript>();
    press.image = &face.gameObject();
    press.okFactButtonText = &caption;

    auto& self = panel.AddComponent<DidYouKnowMessageController>();
    self.text = &message;
    self.okButtonText = &caption;
    rv::Handle<DidYouKnowMessageController> h = &self;
    rv::Handle<OkButtonScript> p = &press;
    ok.onClick.AddListener([h] {
        if (h) h->OnGotItClick();
    });
    ok.onPress.AddListener([p] {
        if (p) p->OnPointerDown();
    });
    ok.onRelease.AddListener([p] {
        if (p) p->OnPointerUp();
    });
    // The back key answers the fact while it is up, as its button does: over the shop it closes the
    // fact and leaves the shop open; in the gift scene it leads back.
    auto& backKey = panel.AddComponent<rv::BackKeyHandler>();
    backKey.layer = Constants::kBackKeyLayerMessage;
    rv::Handle<rv::CanvasGroup> group = panel.GetComponent<rv::CanvasGroup>();
    backKey.onBack = [group, h] {
        if (!group || !h || !h->isShowing || !group->interactable) return false;
        h->OnGotItClick();
        return true;
    };
    return self;
}

void DidYouKnowMessageController::ShowWithMessage(const std::string& message) {
    SetLocalizedText(okButtonText.Get(), TextKeys::kFactButton);
    isShowing = true;
    SetLanguageText(text.Get(), message);
    Utilities::ShowModalCanvasWithAnimation(gameObject());
}

void DidYouKnowMessageController::OnGotItClick() {
    isShowing = false;
    if (goPreviouseSceneOnTap) {
        Utilities::LoadPreviousScene();
        return;
    }
    Utilities::DismissModalCanvasWithAnimation(gameObject());
}

void DidYouKnowMessageController::RemapReferences(const rv::CloneMap& map) {
    text = map.Remap(text);
    okButtonText = map.Remap(okButtonText);
}

}  // namespace rovanta
