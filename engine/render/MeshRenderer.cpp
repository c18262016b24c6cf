#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace rv {

Rect MeshRenderer::GetBounds() const {
    const Transform& t = transform();
    if (vertices.empty()) {
        const Vec3 p = t.position();
        return {p.x, p.y, 0, 0};
    }
    Vec2 lo = t.TransformPoint(Vec3(vertices[0])).xy(), hi = lo;
    for (const Vec2& v : vertices) {
        const Vec2 w = t.TransformPoint(Vec3(v)).xy();
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void MeshRenderer::Draw(Renderer& renderer, const WorldView& view) const {
    if (vertices.empty() || indices.size() < 3 || color.a <= 0) return;
    const Texture* tex = sprite ? sprite->texture().get() : texture.get();
    // The uvs run over the sprite's rect; the renderer wants them over the whole texture.
    Rect uvRect{0, 0, 1, 1};
    if (sprite && tex) {
        const Rect r = sprite->rect();
        const float tw = float(tex->width()), th = float(tex->height());
        uvRect = {r.x / tw, r.y / th, r.w / tw, r.h / th};
    }
    const Transform& t = transform();
    scratchVertices_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& out = scratchVertices_[i];
        out.position = view.ToPixels(t.TransformPoint(Vec3(vertices[i])).xy());
        const Color c = i < colors.size() ? colors[i] : Color::White();
        out.color = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2{};
        out.uv = {uvRect.x + uv.x * uvRect.w, uvRect.y + uv.y * uvRect.h};
    }
    // Triangles with an index outside the vertices are dropped, not drawn from stray memory.
    scratchIndices_.clear();
    const int n = int(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        scratchIndices_.insert(scratchIndices_.end(), {a, b, c});
    }
    if (scratchIndices_.empty()) return;
    renderer.DrawTriangles(tex, scratchVertices_.data(), n, scratchIndices_.data(), int(scratchIndices_.size()));
}

}  // namespace rv
