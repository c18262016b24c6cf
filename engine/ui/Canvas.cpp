#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace rv {
namespace {
struct Registry {
    std::vector<Canvas*> live;
    std::vector<Canvas*> sorted;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

float Canvas::ScaleFactorFor(float w, float h, Vec2 ref, float match) {
    if (w <= 0 || h <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
    const float m = math::Clamp01(match);
    const float logW = std::log2(w / ref.x), logH = std::log2(h / ref.y);
    return std::exp2(math::Lerp(logW, logH, m));
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(float(Screen::Width()), float(Screen::Height()), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
    const float f = ScaleFactor();
    return {float(Screen::Width()) / f, float(Screen::Height()) / f};
}

bool Canvas::IsRoot() const { return gameObject().parent() == nullptr; }

void Canvas::Place() {
    if (!IsRoot()) return;
    const float f = ScaleFactor();
    Transform& t = transform();
    const Vec3 centre{float(Screen::Width()) * 0.5f, float(Screen::Height()) * 0.5f, 0};
    t.SetLocalPosition(centre);
    t.SetLocalRotation(0);
    t.SetLocalScale({f, f, 1});
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
        if (rt->anchorMin() != Vec2{0.5f, 0.5f} || rt->anchorMax() != Vec2{0.5f, 0.5f})
            rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(Size());
        // The canvas itself is placed here, whatever its anchoring says.
        t.SetLocalPosition(centre);
    }
}

void Canvas::Refresh() {
    if (!IsRoot()) return;
    Place();
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
        rt->RefreshTree();
        transform().SetLocalPosition({float(Screen::Width()) * 0.5f, float(Screen::Height()) * 0.5f, 0});
    }
}

const std::vector<Canvas*>& Canvas::SortedCanvases() {
    Registry& r = Reg();
    r.sorted.clear();
    for (Canvas* c : r.live)
        if (c->IsRoot()) r.sorted.push_back(c);
    std::stable_sort(r.sorted.begin(), r.sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->overlay != b->overlay) return !a->overlay;
        return a->sortingOrder < b->sortingOrder;
    });
    return r.sorted;
}

Canvas* Canvas::Of(const GameObject& go) {
    const GameObject* g = &go;
    while (g->parent()) g = g->parent();
    return g->GetComponent<Canvas>();
}

void Canvas::OnEnable() {
    Reg().live.push_back(this);
    RectTransform::NoteLayoutChanged();
}

void Canvas::OnDisable() {
    auto& v = Reg().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    RectTransform::NoteLayoutChanged();
}

}  // namespace rv
