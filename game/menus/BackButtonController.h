#pragma once
// A back or home button: returns to a fixed scene, or to the scene remembered in the progress store,
// through the scene's LevelChanger with its fade. A return to the main menu by name brings the menu
// music back and clears the game-over muffling.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace rv {
class GameObject;
}  // namespace rv

namespace rovanta {

class BackButtonController : public rv::ComponentT<BackButtonController> {
public:
    /// The scene to return to; empty: the remembered scene.
    std::string backSceneName;
    /// The object carrying the scene's LevelChanger.
    rv::Handle<rv::GameObject> levelChanger;

    /// The button's tap.
    void OnBackButtonTap();
    void OnPointerDown(rv::GameObject& button);
    void OnPointerUp(rv::GameObject& button);

    void RemapReferences(const rv::CloneMap& map) override;
};

}  // namespace rovanta
