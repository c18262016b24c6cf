/*
 * Shifts the camera sideways so the view's left edge is world x 0.
 */
#include "game/drive/MainCameraController.h"

#include "engine/core/GameObject.h"

namespace rovanta {

void MainCameraController::Fit(rv::Vec2 view) {
    const rv::Vec3 p = transform().position();
    // A view 12 wide gives x 6.
    transform().SetPosition({view.x / 2, p.y, p.z});
}

}  // namespace rovanta
