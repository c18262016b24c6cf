#include "game/drive/MainCameraController.h"

#include "engine/core/GameObject.h"
#include "game/core/Utilities.h"

namespace rovanta {

void MainCameraController::Start() {
    const rv::Vec3 p = transform().position();
    transform().SetPosition({Utilities::GetScreenSize().x / 2, p.y, p.z});
}

}  // namespace rovanta
