#include "game/play/WaterReflectionScript.h"

#include "engine/core/World.h"

namespace rovanta {

void WaterReflectionScript::Start() {
    originalSR = gameObject().GetComponent<rv::SpriteRenderer>();
    rv::GameObject& copy = gameObject().world().CreateObject("reflectedSprite");
    copy.transform().SetLocalScale(transform().localScale());
    auto& r = copy.AddComponent<rv::SpriteRenderer>();
    r.flipY = true;
    if (const rv::SpriteRenderer* src = originalSR.Get()) {
        r.sprite = src->sprite;
        r.sortingOrder = src->sortingOrder;
        r.sortingLayer = src->sortingLayer;
        r.flipX = src->flipX;
    }
    r.color.a = kReflectionAlpha;
    reflectedSprite = &copy;
    reflectedSR = &r;
    if (!isBottomPivot) deltaY = r.GetBounds().h;
    Update();
}

void WaterReflectionScript::Update() {
    rv::SpriteRenderer* r = reflectedSR.Get();
    if (!r) return;
    const rv::Vec3 p = transform().position();
    lastPos = {p.x + offsetX, p.y - deltaY - offsetY, 0};
    r->transform().SetPosition(lastPos);
    if (const rv::SpriteRenderer* src = originalSR.Get()) r->flipX = src->flipX;
}

void WaterReflectionScript::OnDestroy() {
    // The copy is not a child, so it goes with its source explicitly.
    if (rv::GameObject* copy = reflectedSprite.Get()) copy->world().Destroy(*copy);
}

}  // namespace rovanta
