#include "engine/render/Sprite.h"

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

// What the rasterizer wrote beside the PNG: the drawing's own size in design pixels, how many of
// those make one world unit, and the pivot. Lines are "key values..."; unknown keys are skipped.
struct SpriteInfo {
    Vec2 designSize;  // 0: the raster size
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
};

SpriteInfo ReadSidecar(const std::string& file, const std::string& path) {
    SpriteInfo info;
    std::ifstream in(file);
    if (!in) return info;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        bool ok = true;
        if (key == "design") {
            ok = bool(ls >> info.designSize.x >> info.designSize.y) && info.designSize.x > 0 && info.designSize.y > 0;
            if (!ok) info.designSize = {};
        } else if (key == "ppu") {
            float p = 0;
            ok = bool(ls >> p) && p > 0;
            if (ok) info.pixelsPerUnit = p;
        } else if (key == "pivot") {
            Vec2 p;
            ok = bool(ls >> p.x >> p.y);
            if (ok) info.pivot = p;
        }
        if (!ok) RV_LOG_WARN("RENDER", "sprite %s: bad line %d in its .sprite file, skipped", path.c_str(), lineNo);
    }
    return info;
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
            const Vec2 design = info.designSize.x > 0 ? info.designSize : Vec2{float(tex->width()), float(tex->height())};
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
