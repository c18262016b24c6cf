#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace rv {

void SpriteRenderer::WorldCorners(Vec2 out[4]) const {
    const Rect b = sprite ? sprite->LocalBounds() : Rect{};
    const float x0 = flipX ? -b.x : b.x, x1 = flipX ? -(b.x + b.w) : b.x + b.w;
    const float y0 = flipY ? -b.y : b.y, y1 = flipY ? -(b.y + b.h) : b.y + b.h;
    const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Transform& t = transform();
    for (int i = 0; i < 4; ++i) out[i] = t.TransformPoint(Vec3(local[i])).xy();
}

Rect SpriteRenderer::GetBounds() const {
    if (!sprite) {
        const Vec3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    Vec2 c[4];
    WorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Draw(Renderer& renderer, const WorldView& view) const {
    if (!sprite || color.a <= 0) return;
    Vec2 c[4];
    WorldCorners(c);
    for (Vec2& v : c) v = view.ToPixels(v);
    renderer.DrawQuad(sprite->texture().get(), sprite->rect(), c, color);
}

}  // namespace rv
