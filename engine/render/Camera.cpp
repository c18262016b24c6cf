#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace rv {
namespace {
std::vector<Camera*>& ActiveCameras() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::OnEnable() { ActiveCameras().push_back(this); }

void Camera::OnDisable() {
    auto& v = ActiveCameras();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

Camera* Camera::Main() {
    auto& v = ActiveCameras();
    for (Camera* c : v)
        if (c->gameObject().CompareTag(kMainTag)) return c;
    return v.empty() ? nullptr : v.front();
}

Vec2 Camera::ViewSize() const {
    const float h = 2.0f * orthographicSize;
    return {h * float(Screen::Width()) / float(Screen::Height()), h};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 px) const {
    const Vec2 size = ViewSize();
    const Vec3 c = transform().position();
    return {c.x + (px.x / float(Screen::Width()) - 0.5f) * size.x,
            c.y + (px.y / float(Screen::Height()) - 0.5f) * size.y, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
    const Vec2 size = ViewSize();
    const Vec3 c = transform().position();
    return {((w.x - c.x) / size.x + 0.5f) * float(Screen::Width()),
            ((w.y - c.y) / size.y + 0.5f) * float(Screen::Height())};
}

}  // namespace rv
