#include "engine/ui/UiDrawPass.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace rv {
namespace {

int gPassId = -1;

void DrawTree(Renderer& r, GameObject& go, float alpha, float ppu) {
    if (!go.activeInHierarchy() || go.IsDestroying()) return;
    bool clipped = false;
    for (const auto& c : go.components()) {
        if (!c->enabled()) continue;
        if (c->TypeId() == TypeIdOf<CanvasGroup>()) alpha *= static_cast<CanvasGroup*>(c.get())->alpha;
        if (c->TypeId() == TypeIdOf<RectMask>() && !clipped)
            if (RectTransform* rt = go.GetComponent<RectTransform>()) {
                r.PushClip(rt->ScreenRect());
                clipped = true;
            }
    }
    // Nothing below an invisible group shows (it may still take touches).
    if (alpha > 0.001f) {
        for (const auto& c : go.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            if (c->TypeId() == TypeIdOf<Label>()) static_cast<Label*>(g)->Rebuild(ppu);
            g->DrawUi(r, alpha);
        }
        for (size_t i = 0; i < go.children().size(); ++i) DrawTree(r, *go.children()[i], alpha, ppu);
    }
    if (clipped) r.PopClip();
}

}  // namespace

void UiDrawPass::Install() {
    if (gPassId < 0) gPassId = AddDrawPass(kCanvasDrawOrder, "ui", &UiDrawPass::Draw);
}

void UiDrawPass::Uninstall() {
    if (gPassId >= 0) RemoveDrawPass(gPassId);
    gPassId = -1;
}

void UiDrawPass::Draw(Renderer& renderer, World&) {
    UiEventSystem::RefreshLayout();
    for (Canvas* c : Canvas::SortedCanvases()) DrawTree(renderer, c->gameObject(), 1, c->ScaleFactor());
}

}  // namespace rv
