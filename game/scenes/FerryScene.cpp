#include "game/scenes/FerryScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiFactory.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/menus/BackButtonController.h"
#include "game/menus/LevelChanger.h"
#include "game/services/SocialBox.h"

namespace rovanta {

using namespace rv;

void FerryScene::Build(World& w) {
    GameObject& camGO = w.CreateObject("Main Camera");
    camGO.SetTag("MainCamera");
    Camera& cam = camGO.AddComponent<Camera>();
    cam.orthographicSize = 5.4f;
    cam.backgroundColor = Color::Hex(0x1E88C7);
    camGO.transform().SetPosition({9.6f, 5.4f, -10});
    MusicBox::AddToScene(w);
    w.CreateObject("SocialBox").AddComponent<SocialBox>();

    GameObject& canvas = UiFactory::Canvas(w, "FerryCanvas", 0, 0.5f);
    Button& home = UiFactory::ButtonWithImage(canvas, "HomeButton", Sprites::Load("Main Scene/homeButton"), {0, 1},
                                              {110, -110}, {150, 150});
    // Home to the menu by name: the menu's music comes back and the game-over muffling is cleared.
    auto& back = home.gameObject().AddComponent<BackButtonController>();
    back.backSceneName = Constants::MainScene;
    back.levelChanger = &LevelChanger::AddToScene(w, Color::Hex(0x2B2D42)).gameObject();
    Handle<BackButtonController> b = &back;
    Handle<GameObject> self = &home.gameObject();
    home.onClick.AddListener([b] {
        if (b) b->OnBackButtonTap();
    });
    home.onPress.AddListener([b, self] {
        if (b && self) b->OnPointerDown(*self);
    });
    home.onRelease.AddListener([b, self] {
        if (b && self) b->OnPointerUp(*self);
    });
}

}  // namespace rovanta
