#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"

namespace rv {

RectTransform* RectTransform::ParentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
    RectTransform* p = ParentRect();
    return p ? p->rect() : Rect{};
}

ObjectId RectTransform::ParentId() const {
    GameObject* p = gameObject().parent();
    return p ? p->Id() : ObjectId{};
}

Vec2 RectTransform::size() const {
    const Rect pr = ParentLocalRect();
    return {(anchorMax_.x - anchorMin_.x) * pr.w + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * pr.h + sizeDelta_.y};
}

Rect RectTransform::rect() const { return RectIn(ParentLocalRect()); }

Rect RectTransform::RectIn(const Rect& pr) const {
    const Vec2 s{(anchorMax_.x - anchorMin_.x) * pr.w + sizeDelta_.x,
                 (anchorMax_.y - anchorMin_.y) * pr.h + sizeDelta_.y};
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    const Vec2 aMin{pr.x + anchorMin_.x * pr.w, pr.y + anchorMin_.y * pr.h};
    const Vec2 aMax{pr.x + anchorMax_.x * pr.w, pr.y + anchorMax_.y * pr.h};
    return {math::Lerp(aMin.x, aMax.x, pivot_.x), math::Lerp(aMin.y, aMax.y, pivot_.y)};
}

Vec2 RectTransform::anchoredPosition() const { return transform().localPosition().xy() - anchorRef_; }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    anchorRef_ = AnchorReference(ParentLocalRect());
    refParent_ = ParentId();
    const Vec3 lp = transform().localPosition();
    const Vec3 to{anchorRef_.x + p.x, anchorRef_.y + p.y, lp.z};
    if (to == lp) return;
    transform().SetLocalPosition(to);
    // A layout group places its children: one moved from outside is put back at the next layout.
    if (GameObject* parent = gameObject().parent(); parent && parent->GetComponent<LayoutGroup>()) NoteLayoutChanged();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min != anchorMin_ || max != anchorMax_) NoteLayoutChanged();
    const Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    SetAnchoredPosition(ap);
    RefreshChildren();
}

void RectTransform::SetPivot(Vec2 p) {
    if (p != pivot_) NoteLayoutChanged();
    const Vec2 ap = anchoredPosition();
    pivot_ = p;
    SetAnchoredPosition(ap);
    RefreshChildren();
}

void RectTransform::SetSizeDelta(Vec2 s) {
    if (s == sizeDelta_) return;
    NoteLayoutChanged();
    sizeDelta_ = s;
    RefreshChildren();
}

void RectTransform::SetSize(Vec2 want) {
    const Rect pr = ParentLocalRect();
    SetSizeDelta({want.x - (anchorMax_.x - anchorMin_.x) * pr.w, want.y - (anchorMax_.y - anchorMin_.y) * pr.h});
}

void RectTransform::Place(Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 sz) {
    if (anchor != anchorMin_ || anchor != anchorMax_ || pivot != pivot_ || sz != sizeDelta_) NoteLayoutChanged();
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = sz;
    SetAnchoredPosition(pos);
    RefreshChildren();
}

void RectTransform::SetRectInParent(Rect r) {
    SetSize({r.w, r.h});
    const Vec2 ref = AnchorReference(ParentLocalRect());
    SetAnchoredPosition(Vec2{r.x + pivot_.x * r.w, r.y + pivot_.y * r.h} - ref);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    // The rect runs from (left, bottom) to (-right, -top) off the parent's edges.
    const Vec2 size{-(left + right), -(bottom + top)};
    if (anchorMin_ != Vec2{0, 0} || anchorMax_ != Vec2{1, 1} || sizeDelta_ != size) NoteLayoutChanged();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = size;
    SetAnchoredPosition({math::Lerp(left, -right, pivot_.x), math::Lerp(bottom, -top, pivot_.y)});
    RefreshChildren();
}

void RectTransform::RefreshTree() { RefreshTreeIn(ParentLocalRect()); }

void RectTransform::RefreshTreeIn(const Rect& parentRect) {
    const Vec2 ref = AnchorReference(parentRect);
    const ObjectId parent = ParentId();
    if (parent == refParent_) {
        if (ref != anchorRef_) {
            const Vec3 lp = transform().localPosition();
            transform().SetLocalPosition({lp.x + ref.x - anchorRef_.x, lp.y + ref.y - anchorRef_.y, lp.z});
        }
    } else {
        refParent_ = parent;  // new parent: the local position stands
    }
    anchorRef_ = ref;
    RefreshChildrenIn(RectIn(parentRect));
}

void RectTransform::RefreshChildren() { RefreshChildrenIn(rect()); }

void RectTransform::RefreshChildrenIn(const Rect& ownRect) {
    // Index loop over a tree that nothing changes while it is walked here.
    const auto& kids = gameObject().children();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (RectTransform* rt = kids[i]->GetComponent<RectTransform>()) {
            rt->RefreshTreeIn(ownRect);
        } else {
            // A plain object between two rectangles: its children measure against their own parent.
            for (GameObject* g : kids[i]->children())
                if (RectTransform* r = g->GetComponent<RectTransform>()) r->RefreshTree();
        }
    }
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    const Rect r = rect();
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = transform().TransformPoint(Vec3(local[i])).xy();
}

Rect RectTransform::ScreenRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::ScreenPosition() const { return transform().position().xy(); }

Vec2 RectTransform::ScreenToLocal(Vec2 px) const { return transform().InverseTransformPoint(Vec3(px)).xy(); }

bool RectTransform::ContainsScreenPoint(Vec2 px) const {
    // A flattened element (scale 0 on an axis) covers nothing.
    const Vec3 s = transform().lossyScale();
    if (s.x == 0 || s.y == 0) return false;
    return rect().Contains(ScreenToLocal(px));
}

}  // namespace rv
