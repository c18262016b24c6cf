/*
 * Turns a tap into a scene change: the menu music is dealt with first, then the target scene's
 * name is settled, and last the LevelChanger is looked up and asked to switch, with a logged
 * warning and no switch when there is none.
 */
#include "game/menus/BackButtonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/PressScale.h"
#include "game/audio/MusicBox.h"
#include "game/core/Constants.h"
#include "game/core/Utilities.h"
#include "game/widgets/LevelChanger.h"

namespace rovanta {

void BackButtonController::OnBackButtonTap() {
    if (backSceneName == Constants::MainScene) {
        MusicBox::DoLowPassEffect(false, false);
        MusicBox::PlayMusic(Constants::MainMusicKey, true);
    }
    // The music step above compares backSceneName alone, so a button that relies on the remembered
    // scene leaves the music as it is.
    const std::string target = backSceneName.empty() ? Utilities::GetPreviousSceneName() : backSceneName;
    rv::GameObject* go = levelChanger.Get();
    LevelChanger* changer = go ? go->GetComponent<LevelChanger>() : nullptr;
    if (!changer) {
        RV_LOG_WARN("SCENE", "back button \"%s\" has no scene changer", gameObject().name().c_str());
        return;
    }
    changer->SwitchScene(target, true);
}

void BackButtonController::OnPointerDown(rv::GameObject& button) { rv::PressScale::Grow(button); }

void BackButtonController::OnPointerUp(rv::GameObject& button) { rv::PressScale::Shrink(button); }

void BackButtonController::RemapReferences(const rv::CloneMap& map) { levelChanger = map.Remap(levelChanger); }

}  // namespace rovanta
