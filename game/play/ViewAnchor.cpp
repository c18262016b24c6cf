#include "game/play/ViewAnchor.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace rovanta {

void ViewAnchor::Fit(rv::Vec2 view) {
    const float z = transform().position().z;
    float x = view.x * share.x;
    if (view.x > 2 * edgeGap) x = std::clamp(x, edgeGap, view.x - edgeGap);
    transform().SetPosition({x, view.y * share.y, z});
}

}  // namespace rovanta
