/*
 * Fills the skins list with one tile per catalogue record and keeps the title's count and the
 * random switch in line with the stored state. Tiles are cloned once and then reused, a filled
 * allSkinToggles being the mark that they exist. Awake empties that list, so it has to run before
 * UpdateContent, or the next call would build a second set beside the first. Unlocks made on the
 * tiles reach the title through the count in Utilities, which Update reads anew.
 */
#include "game/shop/SkinsPanelController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/audio/MusicBox.h"
#include "game/core/SkinModel.h"
#include "game/core/SoundNames.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/shop/SkinToggleScript.h"
#include "game/widgets/LocalizedText.h"

namespace rovanta {

namespace {
rv::Toggle* ToggleOf(const rv::Handle<rv::GameObject>& go) { return go ? go->GetComponent<rv::Toggle>() : nullptr; }
}  // namespace

void SkinsPanelController::Awake() {
    Utilities::UpdateUnlockedSkinsCount();
    allSkinToggles.clear();
    // Shown as stored, silently: setting up the panel is not a tap, so it neither clicks nor logs.
    if (rv::Toggle* t = ToggleOf(randomSkinToggle)) t->SetIsOnWithoutNotify(Utilities::GetRandomSkinToggleState());
    allItems = int(Utilities::GetAllSkinModels().size());
}

void SkinsPanelController::Update() {
    SetLanguageText(titleText.Get(), Utilities::LocalizedString(TextKeys::kShopSkinsTitle) + " (" +
                                         std::to_string(Utilities::lastUnlockedSkinsCount) + "/" +
                                         std::to_string(allItems) + ")");
    SetLocalizedText(randomSkinToggleText.Get(), TextKeys::kRandomizeSkinsToggle);
}

void SkinsPanelController::UpdateContent() {
    const std::vector<SkinModel> skins = Utilities::GetAllSkinModels();
    rv::GameObject* templateGO = skinToggleGO.Get();
    rv::GameObject* parent = content.Get();
    // Leaving before any tile is made keeps allSkinToggles empty, so a later call can still build
    // them.
    if (!templateGO || !parent) return;
    if (allSkinToggles.empty()) {
        for (size_t i = 0; i < skins.size(); ++i) {
            rv::GameObject& tile = gameObject().world().Instantiate(*templateGO, parent);
            tile.SetName("Skin" + std::to_string(i + 1));
            tile.SetActive(true);
            if (auto* t = tile.GetComponent<rv::Toggle>()) t->SetGroup(skinToggleGroup.Get());
            // Entry i belongs to record i; a clone without the script still gets a null entry, so
            // the tiles after it keep their places.
            allSkinToggles.emplace_back(tile.GetComponent<SkinToggleScript>());
        }
    }
    // Both sizes bound the loop because tiles are not rebuilt: 12 records over 10 tiles would bind
    // the first 10. Binding comes before the search below, which compares the key held in each
    // tile's record.
    for (size_t i = 0; i < skins.size() && i < allSkinToggles.size(); ++i)
        if (SkinToggleScript* tile = allSkinToggles[i].Get()) tile->UpdateWithSkin(skins[i]);
    const std::string selected = Utilities::GetLastSelectedSkin();
    for (const auto& h : allSkinToggles) {
        SkinToggleScript* tile = h.Get();
        if (tile && tile->skinModel && tile->skinModel->key == selected) {
            if (rv::Toggle* t = tile->toggle.Get()) t->SetIsOn(true);
            break;
        }
    }
    if (rv::ScrollRect* scroll = scrollRect.Get()) scroll->SetNormalizedPosition({0, 1});
}

void SkinsPanelController::OnRandomSkinToggle() {
    MusicBox::PlaySound(SoundNames::kButtonTap2, 0, 1);
    rv::Toggle* t = ToggleOf(randomSkinToggle);
    // A missing toggle counts as off: false is stored and 0 is logged.
    const bool on = t && t->isOn();
    Utilities::UpdateRandomSkinState(on);
    Utilities::LogEvent("shop_skin_random_toggle_tap", std::nullopt, on ? 1 : 0);
}

void SkinsPanelController::RemapReferences(const rv::CloneMap& map) {
    skinToggleGO = map.Remap(skinToggleGO);
    randomSkinToggle = map.Remap(randomSkinToggle);
    randomSkinToggleText = map.Remap(randomSkinToggleText);
    content = map.Remap(content);
    titleText = map.Remap(titleText);
    scrollRect = map.Remap(scrollRect);
    for (auto& h : allSkinToggles) h = map.Remap(h);
    skinToggleGroup = map.Remap(skinToggleGroup);
}

}  // namespace rovanta
