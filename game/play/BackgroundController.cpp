#include "game/play/BackgroundController.h"

#include "engine/core/GameObject.h"
#include "game/core/Utilities.h"

namespace rovanta {

namespace {
// The backdrop covers all but the lowest 1/2.8 of the view; the horizon sits 1/2.59 of the view
// height below its top.
constexpr float kBackdropCutDivisor = 2.8f;
constexpr float kHorizonDivisor = 2.59f;
}  // namespace

rv::Vec3 BackgroundController::GetHorizonLinePosition() {
    const float h = Utilities::GetScreenSize().y;
    return {0, h - h / kHorizonDivisor, 0};
}

void BackgroundController::Fit(rv::Vec2 view) {
    transform().SetLocalScale({view.x, view.y - view.y / kBackdropCutDivisor, 0});
    transform().SetPosition({view.x / 2, view.y, 0});
}

}  // namespace rovanta
