#include "engine/ui/UiEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace rv {
namespace {

// Layout passes in one refresh while a pass still changes sizes.
constexpr int kMaxLayoutPasses = 4;

// Layout groups lower in the tree first, so a row that fits its own content is sized before the
// column it sits in places it.
void ApplyLayouts(GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (size_t i = 0; i < go.children().size(); ++i) ApplyLayouts(*go.children()[i]);
    for (const auto& c : go.components())
        if (c->TypeId() == TypeIdOf<LayoutGroup>() && c->enabled()) static_cast<LayoutGroup*>(c.get())->Apply();
}

bool BlocksNoRaycasts(const GameObject& go) {
    for (const auto& c : go.components())
        if (c->TypeId() == TypeIdOf<CanvasGroup>() && c->enabled() &&
            !static_cast<CanvasGroup*>(c.get())->blocksRaycasts)
            return true;
    return false;
}

bool MaskedOut(const GameObject& go, Vec2 px) {
    if (!go.GetComponent<RectMask>() || !go.GetComponent<RectMask>()->enabled()) return false;
    RectTransform* rt = go.GetComponent<RectTransform>();
    return rt && !rt->ContainsScreenPoint(px);
}

GameObject* RaycastTree(GameObject& go, Vec2 px) {
    if (!go.activeInHierarchy() || go.IsDestroying()) return nullptr;
    if (BlocksNoRaycasts(go) || MaskedOut(go, px)) return nullptr;
    // Children draw over their parent and later siblings over earlier ones: test them first.
    const auto& kids = go.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = RaycastTree(*kids[i], px)) return hit;
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->enabled() && g->raycastTarget && g->HitTest(px)) return &go;
    }
    return nullptr;
}

PointerHandler* AsHandler(Component* c, unsigned events) {
    auto* h = dynamic_cast<PointerHandler*>(c);
    return h && (h->HandledPointerEvents() & events) && c->IsActiveAndEnabled() ? h : nullptr;
}

}  // namespace

void UiEventSystem::RefreshLayout() {
    // What the canvases were last laid out for: the layout's version, and each canvas with the
    // version of its tree. Laying out an unchanged tree again changes nothing, so it is skipped.
    struct Seen {
        uint32_t layout = 0;
        std::vector<std::pair<const Canvas*, uint32_t>> canvases;
        bool any = false;
    };
    static Seen seen;
    const std::vector<Canvas*>& canvases = Canvas::SortedCanvases();
    for (Canvas* c : canvases) c->Place();  // a new screen size changes the layout's version
    bool changed = !seen.any || seen.layout != RectTransform::LayoutVersion() ||
                   seen.canvases.size() != canvases.size();
    for (size_t i = 0; i < canvases.size() && !changed; ++i)
        changed = seen.canvases[i].first != canvases[i] ||
                  seen.canvases[i].second != canvases[i]->gameObject().treeVersion();
    if (!changed && !LayoutGroup::AnySettingsChanged()) return;
    seen.any = true;
    seen.canvases.clear();
    for (const Canvas* c : canvases) seen.canvases.emplace_back(c, c->gameObject().treeVersion());
    LayoutGroup::NoteSettingsSeen();
    // When laying out changes sizes itself (a group fitting its content), once more, until nothing
    // moves; a few passes at most.
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        seen.layout = RectTransform::LayoutVersion();
        for (Canvas* c : canvases) {
            c->Refresh();
            ApplyLayouts(c->gameObject());
        }
        if (seen.layout == RectTransform::LayoutVersion()) break;
    }
}

GameObject* UiEventSystem::RaycastAt(Vec2 px) {
    const std::vector<Canvas*>& canvases = Canvas::SortedCanvases();
    for (size_t i = canvases.size(); i-- > 0;)
        if (GameObject* hit = RaycastTree(canvases[i]->gameObject(), px)) return hit;
    return nullptr;
}

GameObject* UiEventSystem::FindHandler(GameObject* go, unsigned events) {
    for (GameObject* g = go; g; g = g->parent())
        for (const auto& c : g->components())
            if (AsHandler(c.get(), events)) return g;
    return nullptr;
}

bool UiEventSystem::IsPointerPressed(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.id == pointerId && p.press) return true;
    return false;
}

UiEventSystem::Pointer* UiEventSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void UiEventSystem::Send(GameObject* go, unsigned events, void (PointerHandler::*fn)(PointerEventData&),
                         PointerEventData& e) {
    if (!go) return;
    // Gather first: a handler may add components; removals wait for the end of the frame.
    scratch_.clear();
    for (const auto& c : go->components())
        if (PointerHandler* h = AsHandler(c.get(), events)) scratch_.push_back(h);
    const std::vector<PointerHandler*> now = scratch_;
    for (PointerHandler* h : now) (h->*fn)(e);
}

void UiEventSystem::Press(int id, Vec2 pos) {
    if (Find(id)) Release(id, pos, true);  // a second down without an up: start over
    Pointer p;
    p.id = id;
    p.data.pointerId = id;
    p.data.position = p.data.pressPosition = pos;
    p.data.eligibleForClick = true;
    GameObject* hit = RaycastAt(pos);
    p.data.pointerCurrentRaycast = hit;
    GameObject* pressGO = FindHandler(hit, PointerHandler::kPress);
    if (!pressGO) pressGO = FindHandler(hit, PointerHandler::kClick);
    p.press = pressGO;
    p.data.pointerPress = pressGO;
    p.drag = FindHandler(hit, PointerHandler::kDrag);
    pointers_.push_back(p);
    // Copies: handlers may press or lift other pointers through game code.
    PointerEventData e = p.data;
    Send(pressGO, PointerHandler::kPress, &PointerHandler::OnPointerDown, e);
    Send(p.drag.Get(), PointerHandler::kDrag, &PointerHandler::OnInitializePotentialDrag, e);
}

void UiEventSystem::Move(Pointer& p, Vec2 pos) {
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    GameObject* drag = p.drag.Get();
    if (!drag) return;
    if (!p.data.dragging && (pos - p.data.pressPosition).Length() >= dragThresholdPixels) {
        p.data.dragging = true;
        PointerEventData e = p.data;
        Send(drag, PointerHandler::kDrag, &PointerHandler::OnBeginDrag, e);
    }
    if (!p.data.dragging) return;
    // The drag handler takes over: the pressed element lets go now and gets no click.
    if (GameObject* press = p.press.Get(); press && press != drag) {
        p.data.eligibleForClick = false;
        PointerEventData e = p.data;
        Send(press, PointerHandler::kPress, &PointerHandler::OnPointerUp, e);
        p.press.Reset();
        p.data.pointerPress.Reset();
    } else if (!press) {
        p.data.eligibleForClick = false;
    }
    PointerEventData e = p.data;
    Send(drag, PointerHandler::kDrag, &PointerHandler::OnDrag, e);
}

void UiEventSystem::Release(int id, Vec2 pos, bool canceled) {
    Pointer* found = Find(id);
    if (!found) return;
    if (pos != found->data.position) Move(*found, pos);
    found = Find(id);
    if (!found) return;
    Pointer p = *found;
    for (size_t i = 0; i < pointers_.size(); ++i)
        if (pointers_[i].id == id) {
            pointers_.erase(pointers_.begin() + long(i));
            break;
        }
    GameObject* press = p.press.Get();
    GameObject* hit = RaycastAt(pos);
    p.data.pointerCurrentRaycast = hit;
    PointerEventData e = p.data;
    Send(press, PointerHandler::kPress, &PointerHandler::OnPointerUp, e);
    if (press && !canceled && p.data.eligibleForClick && FindHandler(hit, PointerHandler::kClick) == press) {
        PointerEventData c = p.data;
        Send(press, PointerHandler::kClick, &PointerHandler::OnPointerClick, c);
    }
    if (p.data.dragging) {
        PointerEventData d = p.data;
        Send(p.drag.Get(), PointerHandler::kDrag, &PointerHandler::OnEndDrag, d);
    }
}

void UiEventSystem::AfterUpdate(float, float) {
    RefreshLayout();
    for (const Touch& t : Input::Touches()) {
        Pointer* p = Find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: Press(t.fingerId, t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p && t.position != p->data.position) Move(*p, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A finger that came and went within one frame still taps.
                if (!p) Press(t.fingerId, t.position);
                Release(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    if (!Input::MouseAsTouch()) {
        const Vec2 pos = Input::MousePosition();
        const bool held = Input::GetMouseButton(0);
        if (Input::GetMouseButtonDown(0)) Press(kMousePointerId, pos);
        if (Pointer* p = Find(kMousePointerId); p && pos != p->data.position) Move(*p, pos);
        if (Input::GetMouseButtonUp(0) || (!held && Find(kMousePointerId))) Release(kMousePointerId, pos, false);
    }
    // The wheel goes to the nearest element under the mouse that scrolls (a scroll view).
    if (const Vec2 wheel = Input::MouseScrollDelta(); wheel != Vec2{}) {
        PointerEventData e;
        e.pointerId = kMousePointerId;
        e.position = Input::MousePosition();
        e.scrollDelta = wheel;
        GameObject* hit = RaycastAt(e.position);
        e.pointerCurrentRaycast = hit;
        Send(FindHandler(hit, PointerHandler::kScroll), PointerHandler::kScroll, &PointerHandler::OnScroll, e);
    }
    // Lifted fingers the input no longer reports (a scene switch, a lost focus) let go without a click.
    for (size_t i = 0; i < pointers_.size();) {
        const int id = pointers_[i].id;
        bool live = id == kMousePointerId ? Input::GetMouseButton(0) && !Input::MouseAsTouch() : false;
        for (const Touch& t : Input::Touches())
            if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) live = true;
        if (live) {
            ++i;
            continue;
        }
        Release(id, pointers_[i].data.position, true);
        i = 0;
    }
}

void UiEventSystem::SceneWillUnload() { pointers_.clear(); }

}  // namespace rv
