#include "engine/render/Renderer.h"

#include <algorithm>
#include <cassert>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldPass.h"

namespace rv {
namespace {
struct PassEntry {
    int order;
    int id;
    std::string name;
    DrawPass pass;
};

struct PassList {
    std::vector<PassEntry> entries;
    int nextId = 1;
    bool drawing = false;  // passes are not added or removed while they run
    PassList() { entries.push_back({kWorldDrawOrder, nextId++, "world", &DrawWorldPass}); }
};

PassList& Passes() {
    static PassList list;
    return list;
}

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

Renderer* gCurrentRenderer = nullptr;  // set by the backends while a renderer lives

Renderer* Renderer::Current() { return gCurrentRenderer; }

Color Renderer::PixelAt(int x, int y) {
    std::vector<uint8_t> px;
    if (x < 0 || y < 0 || x >= Width() || y >= Height() || !ReadPixels(px)) return Color::Clear();
    const size_t row = size_t(Height() - 1 - y);
    const uint8_t* p = &px[(row * size_t(Width()) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Renderer::DrawTexture(const Texture* texture, Rect src, Vec2 position, Vec2 size, Vec2 pivot, float rotation,
                           Color tint, bool flipX, bool flipY) {
    const float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    Vec2 c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const bool rotated = math::WrapDegrees(rotation) != 0;
    const float cs = rotated ? std::cos(rotation * kDeg2Rad) : 1, sn = rotated ? std::sin(rotation * kDeg2Rad) : 0;
    for (Vec2& v : c) {
        if (flipX) v.x = -v.x;
        if (flipY) v.y = -v.y;
        v = {position.x + v.x * cs - v.y * sn, position.y + v.x * sn + v.y * cs};
    }
    DrawQuad(texture, src, c, tint);
}

void Renderer::DrawSprite(const Sprite* sprite, Vec2 position, Vec2 size, float rotation, Color tint, bool flipX,
                          bool flipY) {
    if (!sprite) return;
    const Rect r = sprite->rect();
    if (size.x == 0 && size.y == 0) size = {r.w, r.h};
    DrawTexture(sprite->texture().get(), r, position, size, sprite->pivot(), rotation, tint, flipX, flipY);
}

void Renderer::PushClip(Rect rect) {
    const Rect clip = Intersect(CurrentClip(), rect);
    clips_.push_back(clip);
    ApplyClip(&clip);
}

void Renderer::PopClip() {
    assert(!clips_.empty() && "PopClip without PushClip");
    if (clips_.empty()) return;
    clips_.pop_back();
    ApplyClip(clips_.empty() ? nullptr : &clips_.back());
}

Rect Renderer::CurrentClip() const {
    return clips_.empty() ? Rect{0, 0, float(Width()), float(Height())} : clips_.back();
}

int AddDrawPass(int order, std::string name, DrawPass pass) {
    PassList& list = Passes();
    assert(!list.drawing && "draw passes are added between frames");
    const int id = list.nextId++;
    PassEntry e{order, id, std::move(name), std::move(pass)};
    // After every pass of the same order, so equal orders run in the order they were added.
    auto at = std::upper_bound(list.entries.begin(), list.entries.end(), order,
                               [](int o, const PassEntry& p) { return o < p.order; });
    list.entries.insert(at, std::move(e));
    return id;
}

void RemoveDrawPass(int id) {
    assert(!Passes().drawing && "draw passes are removed between frames");
    auto& v = Passes().entries;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const PassEntry& p) { return p.id == id; }), v.end());
}

void DrawFrame(Renderer& renderer, World& world) {
    gCurrentRenderer = &renderer;
    const Camera* cam = Camera::Main();
    renderer.BeginFrame(cam ? cam->backgroundColor : Color::Black());
    PassList& list = Passes();
    list.drawing = true;
    for (PassEntry& e : list.entries) {
        e.pass(renderer, world);
        assert(renderer.ClipDepth() == 0 && "a draw pass left a clip pushed");
        while (renderer.ClipDepth() > 0) renderer.PopClip();
    }
    list.drawing = false;
    renderer.EndFrame();
}

}  // namespace rv
