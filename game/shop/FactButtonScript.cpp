#include "game/shop/FactButtonScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiBind.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/MusicBox.h"
#include "game/core/SoundNames.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/shop/DidYouKnowMessageController.h"
#include "game/widgets/LocalizedText.h"

namespace rovanta {

void FactButtonScript::Awake() {
    if (auto* button = gameObject().GetComponent<rv::Button>())
        rv::Bind(button->onClick, *this, &FactButtonScript::OnButtonClick);
}

void FactButtonScript::DidStartUnlocking(float duration) { ShopButton::DidStartUnlocking(duration); }

void FactButtonScript::UpdateWithDidYouKnow(const FactModel& record, rv::GameObject& message) {
    didyouknowMessage = &message;
    fact = record;
    SetLanguageText(factNumber.Get(),
                    Utilities::LocalizedString(TextKeys::kShopFact) + " #" + std::to_string(record.number));
    price = record.price;
    const float shown = record.purchased ? 1.0f : 0.0f;
    if (rv::Image* bulb = bulpSmallImage.Get()) bulb->SetAlpha(shown);
    if (rv::Label* caption = factNumber.Get()) caption->SetAlpha(shown);
    SetIsUnlocked(record.purchased);
}

void FactButtonScript::OnButtonClick() {
    if (!fact) return;
    if (fact->purchased) {
        MusicBox::PlaySound(SoundNames::kButtonTap2, 0, 1);
        Utilities::LogEvent("shop_fact_selected", fact->key, Utilities::kNoParameter);
        ShowMessage();
        return;
    }
    if (Utilities::GetCoinsCount() < price) {
        DOFailUnboxing();
        return;
    }
    Utilities::LogEvent("shop_fact_unlocked", fact->key, Utilities::kNoParameter);
    DoUnlocking();
    // The lower balance and the unlocked fact are saved together. The record counts as unlocked at
    // once, so a second tap during the animation opens the fact instead of buying it again.
    Utilities::BuyItemWithKey(fact->key, price);
    fact->purchased = true;
}

void FactButtonScript::DidFinishUnlocking() {
    ShopButton::DidFinishUnlocking();
    if (rv::Label* caption = factNumber.Get()) rv::UiTweens::Fade(*caption, 1, kRevealSeconds);
    if (rv::Image* bulb = bulpSmallImage.Get()) {
        rv::Handle<FactButtonScript> self = this;
        rv::tween::NewSequence().Append(rv::UiTweens::Fade(*bulb, 1, kRevealSeconds)).AppendCallback([self] {
            if (self) self->ShowMessage();
        });
    } else {
        ShowMessage();
    }
    Utilities::UpdateUnlockedFactsCount();
}

void FactButtonScript::ShowMessage() {
    rv::GameObject* panel = didyouknowMessage.Get();
    auto* message = panel ? panel->GetComponent<DidYouKnowMessageController>() : nullptr;
    if (!message || !fact || message->isShowing) return;
    message->ShowWithMessage(Utilities::LocalizedString(fact->key));
}

void FactButtonScript::RemapReferences(const rv::CloneMap& map) {
    ShopButton::RemapReferences(map);
    didyouknowMessage = map.Remap(didyouknowMessage);
    factNumber = map.Remap(factNumber);
    bulpSmallImage = map.Remap(bulpSmallImage);
}

}  // namespace rovanta
