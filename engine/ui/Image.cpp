#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace rv {
namespace {

// The draw area: a corner and two edge vectors in pixels, so a point (u, v) in 0..1 of the rect maps
// to origin + u * ex + v * ey (the canvas transform is affine, rotation and scale included).
struct Area {
    Vec2 origin, ex, ey;
    Vec2 At(float u, float v) const { return origin + ex * u + ey * v; }
};

// The point where a ray from the centre of the unit square at `deg` degrees leaves the square.
Vec2 SquareEdge(float deg) {
    const float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

Vec2 Image::NativeSize() const {
    if (!sprite) return {};
    return sprite->worldSize() * kCanvasUnitsPerWorldUnit;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = rectTransform()) rt->SetSize(NativeSize());
}

void Image::DrawUi(Renderer& renderer, float inheritedAlpha) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const float alpha = color.a * inheritedAlpha;
    if (alpha <= 0.001f) return;
    if (fillMethod != ImageFill::None && fillAmount <= 0) return;

    Rect r = rt->rect();
    if (preserveAspect && sprite && sprite->rect().w > 0 && sprite->rect().h > 0 && r.w > 0 && r.h > 0) {
        const float aspect = sprite->rect().w / sprite->rect().h;
        const Vec2 p = rt->pivot();
        if (r.w / r.h > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) * p.x;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) * p.y;
            r.h = h;
        }
    }
    if (!border.IsZero() && sprite && fillMethod == ImageFill::None && !preserveAspect) {
        DrawSliced(renderer, r, color.WithAlpha(alpha));
        return;
    }
    const Transform& t = transform();
    const Vec2 ll = t.TransformPoint({r.x, r.y, 0}).xy();
    const Vec2 lr = t.TransformPoint({r.x + r.w, r.y, 0}).xy();
    const Vec2 ul = t.TransformPoint({r.x, r.y + r.h, 0}).xy();
    const Area area{ll, lr - ll, ul - ll};

    const Texture* tex = sprite ? sprite->texture().get() : nullptr;
    Rect src = sprite ? sprite->rect() : Rect{};
    if (tex && (src.w <= 0 || src.h <= 0)) src = {0, 0, float(tex->width()), float(tex->height())};
    const Color tint = color.WithAlpha(alpha);

    // Quads for the whole image and for bars.
    auto quad = [&](float u0, float v0, float u1, float v1) {
        const Vec2 corners[4] = {area.At(u0, v0), area.At(u1, v0), area.At(u1, v1), area.At(u0, v1)};
        const Rect part{src.x + u0 * src.w, src.y + v0 * src.h, (u1 - u0) * src.w, (v1 - v0) * src.h};
        renderer.DrawQuad(tex, part, corners, tint);
    };
    const float f = math::Clamp01(fillAmount);
    switch (fillMethod) {
        case ImageFill::None: quad(0, 0, 1, 1); return;
        case ImageFill::Horizontal: fillOrigin == 1 ? quad(1 - f, 0, 1, 1) : quad(0, 0, f, 1); return;
        case ImageFill::Vertical: fillOrigin == 1 ? quad(0, 1 - f, 1, 1) : quad(0, 0, 1, f); return;
        case ImageFill::Radial360: break;
    }
    if (f >= 1) {
        quad(0, 0, 1, 1);
        return;
    }
    // A fan about the centre: the start edge, every square corner swept past, the end edge.
    static constexpr float kStartDeg[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStartDeg[fillOrigin & 3];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 360.0f;
    Vec2 uvs[8];
    int n = 0;
    uvs[n++] = {0.5f, 0.5f};
    uvs[n++] = SquareEdge(start);
    {
        // The corners of the unit square sit at 45 + 90k degrees; walk them in sweep order.
        float firstAlong = 1e9f;
        int firstK = 0;
        for (int k = 0; k < 4; ++k) {
            const float along = math::WrapDegrees((45.0f + 90.0f * float(k) - start) * dir);
            if (along < firstAlong) {
                firstAlong = along;
                firstK = k;
            }
        }
        for (int i = 0; i < 4; ++i) {
            const float along = firstAlong + 90.0f * float(i);
            if (along >= sweep) break;
            const int k = (firstK + (dir > 0 ? i : 4 - i)) & 3;
            const float deg = 45.0f + 90.0f * float(k);
            uvs[n++] = SquareEdge(deg);
        }
    }
    uvs[n++] = SquareEdge(start + dir * sweep);

    Vertex verts[8];
    const float tw = tex ? float(tex->width()) : 1, th = tex ? float(tex->height()) : 1;
    for (int i = 0; i < n; ++i) {
        verts[i].position = area.At(uvs[i].x, uvs[i].y);
        verts[i].color = tint;
        verts[i].uv = tex ? Vec2{(src.x + uvs[i].x * src.w) / tw, (src.y + uvs[i].y * src.h) / th} : uvs[i];
    }
    int idx[18];
    int m = 0;
    for (int i = 1; i + 1 < n; ++i) {
        idx[m++] = 0;
        idx[m++] = i;
        idx[m++] = i + 1;
    }
    renderer.DrawTriangles(tex, verts, n, idx, m);
}

void Image::DrawSliced(Renderer& renderer, Rect r, Color tint) const {
    const Texture* tex = sprite->texture().get();
    Rect src = sprite->rect();
    if (tex && (src.w <= 0 || src.h <= 0)) src = {0, 0, float(tex->width()), float(tex->height())};
    const Vec2 native = NativeSize();
    if (native.x <= 0 || native.y <= 0) return;
    // Texture pixels per canvas unit of the drawing.
    const float kx = src.w / native.x, ky = src.h / native.y;
    // Borders wider than the rectangle shrink together so the corners meet.
    float fx = 1, fy = 1;
    if (border.left + border.right > r.w && r.w > 0) fx = r.w / (border.left + border.right);
    if (border.bottom + border.top > r.h && r.h > 0) fy = r.h / (border.bottom + border.top);
    const float xs[4] = {r.x, r.x + border.left * fx, r.x + r.w - border.right * fx, r.x + r.w};
    const float ys[4] = {r.y, r.y + border.bottom * fy, r.y + r.h - border.top * fy, r.y + r.h};
    const float us[4] = {src.x, src.x + border.left * kx, src.x + src.w - border.right * kx, src.x + src.w};
    const float vs[4] = {src.y, src.y + border.bottom * ky, src.y + src.h - border.top * ky, src.y + src.h};
    const Transform& t = transform();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            const Vec2 corners[4] = {t.TransformPoint({xs[i], ys[j], 0}).xy(),
                                     t.TransformPoint({xs[i + 1], ys[j], 0}).xy(),
                                     t.TransformPoint({xs[i + 1], ys[j + 1], 0}).xy(),
                                     t.TransformPoint({xs[i], ys[j + 1], 0}).xy()};
            renderer.DrawQuad(tex, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, corners, tint);
        }
}

}  // namespace rv
