#include "game/scenes/FerryScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/PressScale.h"
#include "engine/ui/UiFactory.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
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
    home.gameObject().AddComponent<PressScale>(1.1f);
    home.onClick.AddListener([&w] {
        // Home to the menu with its own music, the game-over muffling cleared.
        MusicBox::DoLowPassEffect(false, false);
        MusicBox::PlayMusic(Constants::MainMusicKey, true);
        w.LoadScene(Constants::MainScene);
    });
}

}  // namespace rovanta
