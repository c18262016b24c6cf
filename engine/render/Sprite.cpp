#include "engine/render/Sprite.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace rv {

Sprite::Sprite(TexturePtr texture, Rect rect, Vec2 pivot, Vec2 worldSize, std::string name)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), worldSize_(worldSize), name_(std::move(name)) {}

namespace {
Rect WholeOrPart(const Texture& t, Rect rect) {
    if (rect.w <= 0 || rect.h <= 0) return {0, 0, float(t.width()), float(t.height())};
    return rect;
}

}  // namespace

SpriteInfo ParseSpriteSidecar(std::string_view text, const std::string& path) {
    SpriteInfo info;
    // Sane bounds: no drawing of the game is larger than 16384 pixels, and a pivot lies on or near
    // its drawing. A value beyond them (or not a number) would put the sprite at infinity.
    auto inRange = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
    int lineNo = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        bool ok = true;
        if (key == "design") {
            Vec2 d;
            ok = bool(ls >> d.x >> d.y) && inRange(d.x, 1, kMaxSidecarPixels) && inRange(d.y, 1, kMaxSidecarPixels);
            if (ok) info.designSize = d;
        } else if (key == "ppu") {
            float p = 0;
            ok = bool(ls >> p) && inRange(p, 0.01f, 100000);
            if (ok) info.pixelsPerUnit = p;
        } else if (key == "pivot") {
            Vec2 p;
            ok = bool(ls >> p.x >> p.y) && inRange(p.x, -16, 16) && inRange(p.y, -16, 16);
            if (ok) info.pivot = p;
        }
        if (!ok) RV_LOG_WARN("RENDER", "sprite %s: bad line %d in its .sprite file, skipped", path.c_str(), lineNo);
    }
    return info;
}

namespace {
SpriteInfo ReadSidecar(const std::string& file, const std::string& path) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    // A sidecar is a few lines; a larger file is not one.
    std::string text(kMaxSidecarBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (text.size() > kMaxSidecarBytes) {
        RV_LOG_WARN("RENDER", "sprite %s: its .sprite file is too large to be one, ignored", path.c_str());
        return {};
    }
    return ParseSpriteSidecar(text, path);
}

// Keyed by asset root and path, like the text resources, so a test that moves the root reads its own.
std::unordered_map<std::string, SpritePtr>& Cache() {
    static std::unordered_map<std::string, SpritePtr> cache;
    return cache;
}

std::string KeyOf(const std::string& path) {
    std::string key = paths::AssetRoot();
    key.push_back('\0');
    return key + path;
}
}  // namespace

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    rect = WholeOrPart(*texture, rect);
    if (pixelsPerUnit <= 0) pixelsPerUnit = 100;
    const Vec2 size{rect.w / pixelsPerUnit, rect.h / pixelsPerUnit};
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, size);
}

SpritePtr Sprite::CreateSized(TexturePtr texture, Vec2 worldSize, Rect rect, Vec2 pivot) {
    if (!texture) return nullptr;
    rect = WholeOrPart(*texture, rect);
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, worldSize);
}

SpritePtr Sprites::Load(const std::string& path) {
    auto& cache = Cache();
    std::string key = KeyOf(path);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    SpritePtr sprite;
    std::string file;
    if (paths::ResolveAsset(path + ".png", file, true)) {
        if (TexturePtr tex = Texture::FromFile(file)) {
            std::string sidecar;
            SpriteInfo info;
            if (paths::ResolveAsset(path + ".sprite", sidecar, true)) info = ReadSidecar(sidecar, path);
            const Vec2 design = info.designSize.x > 0 ? info.designSize
                                                      : Vec2{float(tex->width()), float(tex->height())};
            const Vec2 world{design.x / info.pixelsPerUnit, design.y / info.pixelsPerUnit};
            const Rect rect{0, 0, float(tex->width()), float(tex->height())};
            sprite = std::make_shared<Sprite>(std::move(tex), rect, info.pivot, world, path);
        }
    } else {
        RV_LOG_WARN("RENDER", "no sprite \"%s\" (no %s.png in the asset folder)", path.c_str(), path.c_str());
    }
    cache.emplace(std::move(key), sprite);  // a miss is kept too: one log line per path
    return sprite;
}

bool Sprites::IsLoaded(const std::string& path) {
    auto it = Cache().find(KeyOf(path));
    return it != Cache().end() && it->second != nullptr;
}

void Sprites::Clear() { Cache().clear(); }

}  // namespace rv
