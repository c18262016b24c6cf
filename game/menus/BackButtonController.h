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
    /// Press effect: grow to this and back over kPressSeconds of game time.
    static constexpr float kPressedScale = 1.1f;
    static constexpr float kPressSeconds = 0.2f;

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
