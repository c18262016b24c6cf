#include "engine/render/WorldPass.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"

namespace rv {
namespace {
struct Entry {
    int layer;
    int order;
    int seq;  // creation order, so equal keys keep a stable order without stable_sort's buffer
    const Drawable* drawable;
    bool operator<(const Entry& o) const {
        if (layer != o.layer) return layer < o.layer;
        if (order != o.order) return order < o.order;
        return seq < o.seq;
    }
};

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}
}  // namespace

WorldView WorldView::Of(const Camera& camera, int width, int height) {
    WorldView v;
    v.center = camera.transform().position().xy();
    v.targetSize = {float(width), float(height)};
    v.pixelsPerUnit = float(height) / (2.0f * std::max(camera.orthographicSize, 1e-4f));
    return v;
}

void DrawWorldPass(Renderer& renderer, World& world) {
    const Camera* cam = Camera::Main();
    if (!cam) return;
    const WorldView view = WorldView::Of(*cam, renderer.Width(), renderer.Height());
    const Rect visible = view.Visible();

    // Kept between frames: the pass allocates nothing once the scene has been drawn.
    static std::vector<Drawable*> found;
    static std::vector<Entry> entries;
    found.clear();
    entries.clear();
    world.FindComponents(found);
    for (size_t i = 0; i < found.size(); ++i) {
        const Drawable* d = found[i];
        if (!Overlaps(d->GetBounds(), visible)) continue;
        entries.push_back({int(d->sortingLayer), d->sortingOrder, int(i), d});
    }
    std::sort(entries.begin(), entries.end());
    for (const Entry& e : entries) e.drawable->Draw(renderer, view);
}

}  // namespace rv
