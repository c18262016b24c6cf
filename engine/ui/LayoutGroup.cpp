#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace rv {
namespace {

std::vector<LayoutGroup*>& Live() {
    static std::vector<LayoutGroup*> live;
    return live;
}

template <class Fn>
void ForLaidOutChildren(const GameObject& go, Fn&& fn) {
    for (GameObject* ch : go.children())
        if (ch->activeSelf())
            if (RectTransform* rt = ch->GetComponent<RectTransform>()) fn(*rt);
}

int CountChildren(const GameObject& go) {
    int n = 0;
    ForLaidOutChildren(go, [&](RectTransform&) { ++n; });
    return n;
}

}  // namespace

LayoutGroup::Settings LayoutGroup::Current() const {
    return {kind,     spacing,    padding,     childAlignment,  controlChildWidth, controlChildHeight,
            cellSize, constraint, rightToLeft, constraintCount, fitWidth,          fitHeight};
}

bool LayoutGroup::AnySettingsChanged() {
    for (const LayoutGroup* g : Live())
        if (!(g->Current() == g->seen_)) return true;
    return false;
}

void LayoutGroup::NoteSettingsSeen() {
    for (LayoutGroup* g : Live()) g->seen_ = g->Current();
}

void LayoutGroup::OnEnable() {
    Live().push_back(this);
    RectTransform::NoteLayoutChanged();
}

void LayoutGroup::OnDisable() {
    auto& v = Live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    RectTransform::NoteLayoutChanged();
}

int LayoutGroup::Columns(int count, float innerWidth) const {
    if (count <= 0) return 1;
    switch (constraint) {
        case GridConstraint::FixedColumns: return std::max(1, constraintCount);
        case GridConstraint::FixedRows: {
            const int rows = std::max(1, constraintCount);
            return (count + rows - 1) / rows;
        }
        case GridConstraint::Flexible: break;
    }
    const int fit = int(std::floor((innerWidth + spacing.x) / std::max(1.0f, cellSize.x + spacing.x)));
    return std::max(1, std::min(count, fit));
}

Vec2 LayoutGroup::PreferredSize() const {
    const GameObject& go = gameObject();
    float w = 0, h = 0;
    int n = 0;
    if (kind == LayoutKind::Grid) {
        n = CountChildren(go);
        const RectTransform* own = go.GetComponent<RectTransform>();
        const float inner = (own ? own->size().x : 0) - padding.left - padding.right;
        const int cols = Columns(n, inner);
        const int rows = n > 0 ? (n + cols - 1) / cols : 0;
        w = float(cols) * cellSize.x + float(std::max(0, cols - 1)) * spacing.x;
        h = float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
    } else {
        ForLaidOutChildren(go, [&](RectTransform& rt) {
            const Vec2 s = rt.size();
            if (kind == LayoutKind::Horizontal) {
                w += s.x;
                h = std::max(h, s.y);
            } else {
                h += s.y;
                w = std::max(w, s.x);
            }
            ++n;
        });
        if (n > 1) {
            if (kind == LayoutKind::Horizontal)
                w += spacing.x * float(n - 1);
            else
                h += spacing.y * float(n - 1);
        }
    }
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void LayoutGroup::Apply() {
    GameObject& go = gameObject();
    RectTransform* own = go.GetComponent<RectTransform>();
    if (!own) return;
    if (fitWidth || fitHeight) {
        const Vec2 pref = PreferredSize();
        const Vec2 cur = own->size();
        own->SetSize({fitWidth ? pref.x : cur.x, fitHeight ? pref.y : cur.y});
    }
    const Rect r = own->rect();
    const float innerW = r.w - padding.left - padding.right;
    const float innerH = r.h - padding.top - padding.bottom;
    const float left = r.x + padding.left, top = r.y + r.h - padding.top;

    if (kind == LayoutKind::Grid) {
        const int n = CountChildren(go);
        const int cols = Columns(n, innerW);
        const int rows = n > 0 ? (n + cols - 1) / cols : 0;
        const float usedW = float(cols) * cellSize.x + float(std::max(0, cols - 1)) * spacing.x;
        const float usedH = float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
        const float x0 = left + (innerW - usedW) * childAlignment.x;
        const float y0 = top - (innerH - usedH) * (1 - childAlignment.y);
        int i = 0;
        const bool byColumn = constraint == GridConstraint::FixedRows;
        ForLaidOutChildren(go, [&](RectTransform& rt) {
            int col = byColumn ? i / std::max(1, rows) : i % cols;
            if (rightToLeft) col = cols - 1 - col;
            const int row = byColumn ? i % std::max(1, rows) : i / cols;
            const float x = x0 + float(col) * (cellSize.x + spacing.x);
            const float y = y0 - float(row) * (cellSize.y + spacing.y) - cellSize.y;
            rt.SetRectInParent({x, y, cellSize.x, cellSize.y});
            ++i;
        });
        return;
    }

    const Vec2 pref = PreferredSize();
    if (kind == LayoutKind::Horizontal) {
        float x = left + (innerW - (pref.x - padding.left - padding.right)) * childAlignment.x;
        ForLaidOutChildren(go, [&](RectTransform& rt) {
            Vec2 s = rt.size();
            if (controlChildHeight) s.y = innerH;
            const float y = top - innerH + (innerH - s.y) * childAlignment.y;
            rt.SetRectInParent({x, y, s.x, s.y});
            x += s.x + spacing.x;
        });
    } else {
        float y = top - (innerH - (pref.y - padding.top - padding.bottom)) * (1 - childAlignment.y);
        ForLaidOutChildren(go, [&](RectTransform& rt) {
            Vec2 s = rt.size();
            if (controlChildWidth) s.x = innerW;
            const float x = left + (innerW - s.x) * childAlignment.x;
            rt.SetRectInParent({x, y - s.y, s.x, s.y});
            y -= s.y + spacing.y;
        });
    }
}

}  // namespace rv
