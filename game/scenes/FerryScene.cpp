#include "game/scenes/FerryScene.h"

#include "engine/ui/UiFactory.h"
#include "game/core/Constants.h"
#include "game/menus/BackButtonController.h"
#include "game/widgets/LevelChanger.h"
#include "game/scenes/SceneKit.h"

namespace rovanta {

using namespace rv;

void FerryScene::Build(World& w) {
    kit::AddMainCamera(w, {.background = look::kSea});
    kit::AddProcessObjects(w);

    GameObject& canvas = UiFactory::Canvas(w, "FerryCanvas", 0, 0.5f);
    const kit::ArtFolder menuArt{"Main Scene"};
    Button& home = UiFactory::ButtonWithImage(canvas, "HomeButton", menuArt("homeButton"), {0, 1}, {110, -110},
                                              {150, 150});
    // Home to the menu by name: the menu's music comes back and the game-over muffling is cleared.
    auto& back = home.gameObject().AddComponent<BackButtonController>();
    back.backSceneName = Constants::MainScene;
    back.levelChanger = &LevelChanger::AddToScene(w, look::kInk).gameObject();
    kit::Bind(home.onClick, back, &BackButtonController::OnBackButtonTap);
    kit::BindPressRelease(home, back, &BackButtonController::OnPointerDown, &BackButtonController::OnPointerUp);
}

}  // namespace rovanta
