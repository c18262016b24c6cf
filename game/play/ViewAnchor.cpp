#include "game/play/ViewAnchor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/Utilities.h"

namespace rovanta {

void ViewAnchor::Start() { Place(); }

void ViewAnchor::Update() {
    if (Utilities::GetScreenSize() != placedView_) Place();
}

void ViewAnchor::Place() {
    placedView_ = Utilities::GetScreenSize();
    const float z = transform().position().z;
    float x = placedView_.x * share.x;
    if (placedView_.x > 2 * edgeGap) x = std::clamp(x, edgeGap, placedView_.x - edgeGap);
    transform().SetPosition({x, placedView_.y * share.y, z});
}

}  // namespace rovanta
