#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cassert>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"

namespace rv {
namespace {
uint64_t NextContentId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), contentId_(NextContentId()) {}

Texture::~Texture() { ReleaseGpuCopy(gpu_); }

TexturePtr Texture::FromPixels(int width, int height, const uint8_t* rgba) {
    assert(width > 0 && height > 0 && "texture sizes are at least one pixel");
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    const size_t n = size_t(width) * size_t(height) * 4;
    return std::make_shared<Texture>(width, height, std::vector<uint8_t>(rgba, rgba + n));
}

TexturePtr Texture::Solid(int width, int height, uint32_t rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
    const uint8_t c[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    for (size_t i = 0; i < px.size(); i += 4) std::memcpy(&px[i], c, 4);
    return std::make_shared<Texture>(width, height, std::move(px));
}

TexturePtr Texture::FromFile(const std::string& path) {
    // IMG_Load and the conversion work on plain memory surfaces: no video subsystem needed.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        RV_LOG_WARN("RENDER", "cannot load image %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        RV_LOG_WARN("RENDER", "cannot convert image %s: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> px(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&px[size_t(y) * size_t(rgba->w) * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    auto tex = std::make_shared<Texture>(rgba->w, rgba->h, std::move(px));
    SDL_FreeSurface(rgba);
    return tex;
}

void Texture::SetPixels(int width, int height, const uint8_t* rgba) {
    assert(width > 0 && height > 0 && rgba);
    if (width <= 0 || height <= 0 || !rgba) return;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    ++version_;
    contentId_ = NextContentId();
}

}  // namespace rv
