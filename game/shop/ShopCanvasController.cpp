#include "game/shop/ShopCanvasController.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/SoundNames.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/shop/DidYouKnowPanelController.h"
#include "game/shop/SkinsPanelController.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/LocalizedText.h"

namespace rovanta {

namespace {
DidYouKnowPanelController* FactsOf(const rv::Handle<rv::GameObject>& panel) {
    return panel ? panel->GetComponent<DidYouKnowPanelController>() : nullptr;
}
SkinsPanelController* SkinsOf(const rv::Handle<rv::GameObject>& panel) {
    return panel ? panel->GetComponent<SkinsPanelController>() : nullptr;
}
}  // namespace

void ShopCanvasController::Start() {
    if (rv::GameObject* shop = shopCanvas.Get()) shop->SetActive(false);
    if (auto* facts = FactsOf(didYouKnowPanel)) facts->UpdateContent();
}

void ShopCanvasController::Update() { SetLocalizedText(shopTitleText.Get(), TextKeys::kShopTitle); }

void ShopCanvasController::ShowShop() {
    if (rv::GameObject* shop = shopCanvas.Get()) shop->SetActive(true);
    // Like a tap: when the shop was closed on the skins panel this raises OnDidYouKnowToggle.
    if (rv::Toggle* toggle = didYouKnowToggle.Get()) toggle->SetIsOn(true);
    if (auto* facts = FactsOf(didYouKnowPanel)) facts->UpdateContent();
    if (rv::GameObject* panel = didYouKnowPanel.Get()) SwitchToPanel(*panel);
    if (!Utilities::IsShowedMessage(Constants::IsShowedHelpFactMessageKey)) ShowHelpFactMessage();
    rv::GameObject* main = mainCanvas.Get();
    rv::GameObject* shop = shopCanvas.Get();
    if (LevelChanger* changer = levelChanger.Get(); changer && main && shop) changer->ShowShop(*main, *shop, false);
}

void ShopCanvasController::OnDidYouKnowToggle(bool isOn) {
    if (!isOn) return;
    Utilities::LogEvent("shop_facts_button_tap", std::nullopt, Utilities::kNoParameter);
    if (auto* facts = FactsOf(didYouKnowPanel)) facts->UpdateContent();
    if (rv::GameObject* panel = didYouKnowPanel.Get()) SwitchToPanel(*panel);
}

void ShopCanvasController::OnSkinsToggle(bool isOn) {
    if (!isOn) return;
    Utilities::LogEvent("shop_skins_button_tap", std::nullopt, Utilities::kNoParameter);
    if (auto* skins = SkinsOf(skinsPanel)) skins->UpdateContent();
    if (rv::GameObject* panel = skinsPanel.Get()) SwitchToPanel(*panel);
    if (!Utilities::IsShowedMessage(Constants::IsShowedHelpSkinsMessageKey)) ShowHelpSkinsMessage();
}

void ShopCanvasController::SwitchToPanel(rv::GameObject& panel) {
    if (tweener.IsActive()) tweener.Kill();
    for (rv::GameObject* each : {didYouKnowPanel.Get(), skinsPanel.Get()}) {
        auto* group = each ? each->GetComponent<rv::CanvasGroup>() : nullptr;
        if (!group) continue;
        const bool chosen = each == &panel;
        group->Set(0, chosen, chosen);
        if (chosen) tweener = rv::UiTweens::Fade(*group, 1, kPanelFadeSeconds);
    }
}

void ShopCanvasController::ShowHelp(const char* eventName, const char* shownKey, const char* textKey, bool bulb) {
    Utilities::LogEvent(eventName, std::nullopt, Utilities::kNoParameter);
    MusicBox::PlaySound(SoundNames::kButtonTap2, 0, 1);
    Utilities::UpdateIsShowedMessage(shownKey);
    SetLocalizedText(helpOkButtonText.Get(), TextKeys::kOkButton);
    SetLocalizedText(helpText.Get(), textKey);
    if (rv::GameObject* img = helpBulbImage.Get()) img->SetActive(bulb);
    if (rv::GameObject* img = helpSkinImage.Get()) img->SetActive(!bulb);
    if (rv::GameObject* panel = helpPanel.Get()) Utilities::ShowModalCanvasWithAnimation(*panel);
}

void ShopCanvasController::ShowHelpFactMessage() {
    ShowHelp("shop_fact_help_button_tap", Constants::IsShowedHelpFactMessageKey, TextKeys::kShopFactHelp, true);
}

void ShopCanvasController::ShowHelpSkinsMessage() {
    ShowHelp("shop_skin_help_button_tap", Constants::IsShowedHelpSkinsMessageKey, TextKeys::kShopSkinsHelp, false);
}

void ShopCanvasController::OnFactHelpButtonTap() { ShowHelpFactMessage(); }

void ShopCanvasController::OnSkinsHelpButtonTap() { ShowHelpSkinsMessage(); }

void ShopCanvasController::OnHelpOkButtonTap() {
    if (rv::GameObject* panel = helpPanel.Get()) Utilities::DismissModalCanvasWithAnimation(*panel);
}

void ShopCanvasController::OnBackButton() {
    Utilities::UpdateIsAbilityToBuySomething();
    rv::GameObject* main = mainCanvas.Get();
    rv::GameObject* shop = shopCanvas.Get();
    if (main && shop) Utilities::ShowShop(*main, *shop, false);
}

void ShopCanvasController::OnPointerDown(rv::GameObject& button) { rv::PressScale::Grow(button); }

void ShopCanvasController::OnPointerUp(rv::GameObject& button) { rv::PressScale::Shrink(button); }

void ShopCanvasController::RemapReferences(const rv::CloneMap& map) {
    mainCanvas = map.Remap(mainCanvas);
    shopCanvas = map.Remap(shopCanvas);
    didYouKnowPanel = map.Remap(didYouKnowPanel);
    skinsPanel = map.Remap(skinsPanel);
    didYouKnowToggle = map.Remap(didYouKnowToggle);
    levelChanger = map.Remap(levelChanger);
    shopTitleText = map.Remap(shopTitleText);
    helpText = map.Remap(helpText);
    helpOkButtonText = map.Remap(helpOkButtonText);
    helpPanel = map.Remap(helpPanel);
    helpBulbImage = map.Remap(helpBulbImage);
    helpSkinImage = map.Remap(helpSkinImage);
}

}  // namespace rovanta
