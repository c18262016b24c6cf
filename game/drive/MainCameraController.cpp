#include "game/drive/MainCameraController.h"

#include "engine/core/GameObject.h"
#include "game/core/Utilities.h"

namespace rovanta {

void MainCameraController::Start() { Fit(); }

void MainCameraController::Update() {
    if (Utilities::GetScreenSize() != fittedView_) Fit();
}

void MainCameraController::Fit() {
    fittedView_ = Utilities::GetScreenSize();
    const rv::Vec3 p = transform().position();
    transform().SetPosition({fittedView_.x / 2, p.y, p.z});
}

}  // namespace rovanta
