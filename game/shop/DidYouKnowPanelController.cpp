#include "game/shop/DidYouKnowPanelController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/FactModel.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/shop/FactButtonScript.h"
#include "game/widgets/LocalizedText.h"

namespace rovanta {

void DidYouKnowPanelController::Awake() {
    Utilities::UpdateUnlockedFactsCount();
    allFactButtons.clear();
    allItems = int(Utilities::GetAllFactModels().size());
}

void DidYouKnowPanelController::Update() {
    SetLanguageText(titleText.Get(), Utilities::LocalizedString(TextKeys::kShopFactsTitle) + " (" +
                                         std::to_string(Utilities::lastUnlockedFactsCount) + "/" +
                                         std::to_string(allItems) + ")");
}

void DidYouKnowPanelController::UpdateContent() {
    const std::vector<FactModel> facts = Utilities::GetAllFactModels();
    rv::GameObject* templateGO = factButton.Get();
    rv::GameObject* parent = content.Get();
    rv::GameObject* message = didyouknowMessagePanel.Get();
    if (!templateGO || !parent || !message) return;
    if (allFactButtons.empty()) {
        for (size_t i = 0; i < facts.size(); ++i) {
            rv::GameObject& tile = gameObject().world().Instantiate(*templateGO, parent);
            tile.SetName("Fact" + std::to_string(i + 1));
            tile.SetActive(true);
            allFactButtons.emplace_back(tile.GetComponent<FactButtonScript>());
        }
    }
    for (size_t i = 0; i < facts.size() && i < allFactButtons.size(); ++i)
        if (FactButtonScript* tile = allFactButtons[i].Get()) tile->UpdateWithDidYouKnow(facts[i], *message);
    if (rv::ScrollRect* scroll = scrollRect.Get()) scroll->SetNormalizedPosition({0, 1});
}

void DidYouKnowPanelController::RemapReferences(const rv::CloneMap& map) {
    factButton = map.Remap(factButton);
    didyouknowMessagePanel = map.Remap(didyouknowMessagePanel);
    content = map.Remap(content);
    scrollRect = map.Remap(scrollRect);
    titleText = map.Remap(titleText);
    for (auto& h : allFactButtons) h = map.Remap(h);
}

}  // namespace rovanta
