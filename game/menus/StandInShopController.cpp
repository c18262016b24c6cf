#include "game/menus/StandInShopController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/UiBind.h"
#include "engine/ui/UiFactory.h"
#include "game/core/TextKeys.h"
#include "game/core/Utilities.h"
#include "game/widgets/LevelChanger.h"
#include "game/widgets/LocalizedText.h"
#include "game/widgets/ScreenLook.h"

namespace rovanta {

namespace {
// The title follows the selected language like every caption.
class ShopTitle : public rv::ComponentT<ShopTitle> {
public:
    void Update() override { SetLocalizedText(gameObject().GetComponent<rv::Label>(), TextKeys::kShopTitle); }
};
}  // namespace

StandInShopController& StandInShopController::AddToScene(rv::World& world, rv::GameObject& mainCanvas,
                                                         rv::GameObject& levelChanger) {
    rv::GameObject& canvas = rv::UiFactory::Canvas(world, "ShopCanvas", kSortingOrder);
    canvas.AddComponent<rv::CanvasGroup>().Set(0, false, false);
    rv::Image& back = rv::UiFactory::Picture(canvas, "Background", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100},
                                             look::kSky);
    back.gameObject().GetComponent<rv::RectTransform>()->Stretch(-400, -400, -400, -400);
    rv::Image& card = rv::UiFactory::Picture(canvas, "Card", rv::Sprites::Load(look::kCardSprite), {0.5f, 0.5f},
                                             {0, 0}, {1000, 560});
    card.border = look::kCardBorder;
    rv::Label& title = rv::UiFactory::Text(card.gameObject(), "TitleText", "", 96, {0.5f, 0.5f}, {0, 110},
                                           {900, 160}, look::kInk);
    title.align = rv::TextAlign::Center;
    title.verticalAlign = rv::TextVerticalAlign::Middle;
    title.bold = true;
    title.gameObject().AddComponent<ShopTitle>();
    rv::Image& coin = rv::UiFactory::Picture(card.gameObject(), "Coin", rv::Sprites::Load("In Game/coinIcon"),
                                             {0.5f, 0.5f}, {0, -100}, {160, 160});
    coin.preserveAspect = true;
    coin.raycastTarget = false;
    rv::Button& backButton = rv::UiFactory::ButtonWithImage(canvas, "BackButton",
                                                            rv::Sprites::Load(look::kRoundButtonSprite), {0, 1},
                                                            {110, -110}, {150, 150});
    backButton.gameObject().AddComponent<rv::PressScale>(1.1f);
    rv::Image& arrow = rv::UiFactory::Picture(backButton.gameObject(), "Icon", rv::Sprites::Load("In Game/backIcon"),
                                              {0.5f, 0.5f}, {0, 0}, {90, 90});
    arrow.preserveAspect = true;
    arrow.raycastTarget = false;

    auto& self = canvas.AddComponent<StandInShopController>();
    self.mainCanvas = &mainCanvas;
    self.levelChanger = &levelChanger;
    rv::Bind(backButton.onClick, self, &StandInShopController::OnBackButtonTap);
    canvas.SetActive(false);
    return self;
}

void StandInShopController::ShowShop() {
    rv::GameObject* main = mainCanvas.Get();
    rv::GameObject* changerGO = levelChanger.Get();
    LevelChanger* changer = changerGO ? changerGO->GetComponent<LevelChanger>() : nullptr;
    if (main && changer) changer->ShowShop(*main, gameObject(), false);
}

void StandInShopController::OnBackButtonTap() {
    if (rv::GameObject* main = mainCanvas.Get()) Utilities::ShowShop(*main, gameObject(), false);
}

void StandInShopController::RemapReferences(const rv::CloneMap& map) {
    mainCanvas = map.Remap(mainCanvas);
    levelChanger = map.Remap(levelChanger);
}

}  // namespace rovanta
