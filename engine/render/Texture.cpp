#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/SdlRenderer.h"

namespace rv {
namespace {
uint64_t NextContentId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// RGBA bytes (memory order) to 0xAARRGGBB words.
std::vector<uint32_t> WordsOf(int width, int height, const uint8_t* rgba) {
    std::vector<uint32_t> px(size_t(width) * size_t(height));
    for (size_t i = 0; i < px.size(); ++i, rgba += 4)
        px[i] = uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
    return px;
}

// The size a PNG file's header gives, without decoding it. False when the file is not a PNG (or
// cannot be read); `missing` says whether it could not be opened at all.
bool PngSize(const std::string& path, int& width, int& height, bool& missing) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    missing = f == nullptr;
    if (!f) return false;
    unsigned char h[24];
    const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!read || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    auto be = [&](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 | h[at + 3];
    };
    const uint32_t w = be(16), hh = be(20);
    // Larger than any art of the game (or a damaged header): decoded now, where errors are reported.
    if (w == 0 || hh == 0 || w > 16384 || hh > 16384) return false;
    width = int(w);
    height = int(hh);
    return true;
}

// Decodes an image file into 0xAARRGGBB words. False (logged) when it cannot be read.
bool DecodeFile(const std::string& path, int& width, int& height, std::vector<uint32_t>& out) {
    // IMG_Load and the conversion work on plain memory surfaces: no video subsystem needed.
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        RV_LOG_WARN("RENDER", "cannot load image %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        RV_LOG_WARN("RENDER", "cannot convert image %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    width = argb->w;
    height = argb->h;
    out.resize(size_t(width) * size_t(height));
    SDL_LockSurface(argb);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[size_t(y) * size_t(width)], static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                    size_t(width) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint32_t> argb)
    : width_(width), height_(height), pixels_(std::move(argb)), contentId_(NextContentId()) {}

Texture::~Texture() {
    ReleaseGpuCopy(gpu_);
    DropView();
}

TexturePtr Texture::FromPixels(int width, int height, const uint8_t* rgba) {
    assert(width > 0 && height > 0 && "texture sizes are at least one pixel");
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    return std::make_shared<Texture>(width, height, WordsOf(width, height, rgba));
}

TexturePtr Texture::Solid(int width, int height, uint32_t rgba) {
    if (width <= 0 || height <= 0) return nullptr;
    const uint32_t argb = (rgba & 0xFF) << 24 | rgba >> 8;
    return std::make_shared<Texture>(width, height, std::vector<uint32_t>(size_t(width) * size_t(height), argb));
}

TexturePtr Texture::FromFile(const std::string& path) {
    int w = 0, h = 0;
    bool missing = false;
    if (PngSize(path, w, h, missing)) {
        auto tex = std::make_shared<Texture>(w, h, std::vector<uint32_t>());
        tex->pending_ = path;
        return tex;
    }
    if (missing) {
        RV_LOG_WARN("RENDER", "cannot load image %s: no such file or it cannot be opened", path.c_str());
        return nullptr;
    }
    std::vector<uint32_t> px;
    if (!DecodeFile(path, w, h, px)) return nullptr;
    return std::make_shared<Texture>(w, h, std::move(px));
}

void Texture::Decode() const {
    const std::string path = std::move(pending_);
    pending_.clear();
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (DecodeFile(path, w, h, px) && w == width_ && h == height_) {
        pixels_ = std::move(px);
        return;
    }
    if (w > 0 && (w != width_ || h != height_))
        RV_LOG_WARN("RENDER", "image %s is %dx%d, its header said %dx%d; drawn clear", path.c_str(), w, h, width_,
                    height_);
    pixels_.assign(size_t(width_) * size_t(height_), 0u);  // the size the game was told, nothing drawn
}

const std::vector<uint32_t>& Texture::Pixels() const {
    if (!pending_.empty()) Decode();
    return pixels_;
}

void Texture::RgbaAt(int x, int y, uint8_t rgba[4]) const {
    const uint32_t p = x < 0 || y < 0 || x >= width_ || y >= height_ ? 0u
                                                                     : Pixels()[size_t(y) * size_t(width_) + size_t(x)];
    rgba[0] = uint8_t(p >> 16);
    rgba[1] = uint8_t(p >> 8);
    rgba[2] = uint8_t(p);
    rgba[3] = uint8_t(p >> 24);
}

bool Texture::Opaque() const {
    if (opaque_ < 0) {
        opaque_ = 1;
        for (uint32_t p : Pixels())
            if ((p >> 24) != 255) {
                opaque_ = 0;
                break;
            }
    }
    return opaque_ == 1;
}

void Texture::SetPixels(int width, int height, const uint8_t* rgba) {
    assert(width > 0 && height > 0 && rgba);
    if (width <= 0 || height <= 0 || !rgba) return;
    DropView();
    width_ = width;
    height_ = height;
    pixels_ = WordsOf(width, height, rgba);
    pending_.clear();
    opaque_ = -1;
    ++version_;
    contentId_ = NextContentId();
}

SDL_Surface* Texture::SurfaceView() const {
    if (!view_) {
        const std::vector<uint32_t>& px = Pixels();
        view_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.data()), width_, height_, 32, width_ * 4,
                                                   SDL_PIXELFORMAT_ARGB8888);
        if (!view_)
            RV_LOG_WARN("RENDER", "cannot view a %dx%d image as a surface: %s", width_, height_, SDL_GetError());
    }
    return view_;
}

void Texture::DropView() const {
    if (view_) SDL_FreeSurface(view_);
    view_ = nullptr;
}

}  // namespace rv
