#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(ROVANTA_HAVE_LIBPNG)
#include <png.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#endif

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

#if defined(ROVANTA_HAVE_LIBPNG)
// One PNG read straight into the texture's words, the way the image library reads it (no gamma
// change, transparency kept as it is stored) but without its surface and conversion: three copies
// of every image at start-up were a tenth of the time to the first frame. Everything libpng's
// error jump may leave lives here, outside the frame that sets the jump.
struct PngRead {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    std::vector<uint32_t>* out = nullptr;
    int width = 0, height = 0;
    char error[160] = "";
};

void PngError(png_structp png, png_const_charp message) {
    auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(r->error, sizeof r->error, "%s", message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}  // ancillary chunks libpng frowns at: drawn all the same

// R, G, B, A bytes in place to 0xAARRGGBB words (nothing to do where words are stored big end first,
// as libpng wrote A, R, G, B there).
void RgbaToWords(uint32_t* px, size_t n) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
        const __m128i red = _mm_and_si128(_mm_srli_epi32(v, 16), low), blue = _mm_slli_epi32(_mm_and_si128(v, low), 16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i),
                         _mm_or_si128(_mm_and_si128(v, keep), _mm_or_si128(red, blue)));
    }
#endif
    for (; i < n; ++i) px[i] = (px[i] & 0xFF00FF00u) | (px[i] >> 16 & 0xFFu) | (px[i] & 0xFFu) << 16;
#else
    (void)px;
    (void)n;
#endif
}

bool ReadPng(PngRead& r) {
    if (setjmp(png_jmpbuf(r.png))) return false;
    png_init_io(r.png, r.file);
    png_read_info(r.png, r.info);
    const png_uint_32 w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    const int depth = png_get_bit_depth(r.png, r.info), type = png_get_color_type(r.png, r.info);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        std::snprintf(r.error, sizeof r.error, "%ux%u pixels", unsigned(w), unsigned(h));
        return false;
    }
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
    if (depth == 16) png_set_strip_16(r.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
    const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    if (interlaced) png_set_interlace_handling(r.png);
    const bool opaqueKind = !(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    // A plain colour image (the backdrops) is read as it is stored and widened to words here.
    const bool plainColour = type == PNG_COLOR_TYPE_RGB && depth == 8 && opaqueKind && !interlaced;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    // R, G, B, A in memory, turned into words row by row below: libpng's own byte swap costs more.
    if (opaqueKind && !plainColour) png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);
#else
    png_set_swap_alpha(r.png);  // A, R, G, B in memory
    if (opaqueKind && !plainColour) png_set_filler(r.png, 0xFF, PNG_FILLER_BEFORE);
#endif
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != size_t(w) * (plainColour ? 3 : 4)) {
        std::snprintf(r.error, sizeof r.error, "an unexpected pixel layout");
        return false;
    }
    r.width = int(w);
    r.height = int(h);
    r.out->resize(size_t(w) * h);
    r.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) r.rows[y] = reinterpret_cast<png_bytep>(r.out->data() + size_t(y) * w);
    if (interlaced) {
        png_read_image(r.png, r.rows.data());
        RgbaToWords(r.out->data(), r.out->size());
    } else {
        for (png_uint_32 y = 0; y < h; ++y) {
            uint32_t* row = r.out->data() + size_t(y) * w;
            if (plainColour) {
                // Read into the row's last three quarters and widened from the front: each word
                // written ends before the next pixel's bytes begin.
                uint8_t* rgb = reinterpret_cast<uint8_t*>(row) + w;
                png_read_row(r.png, rgb, nullptr);
                for (png_uint_32 x = 0; x < w; ++x, rgb += 3)
                    row[x] = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
            } else {
                png_read_row(r.png, reinterpret_cast<png_bytep>(row), nullptr);
                RgbaToWords(row, w);  // while the row is in the cache
            }
        }
    }
    png_read_end(r.png, nullptr);
    return true;
}

bool DecodePng(const std::string& path, int& width, int& height, std::vector<uint32_t>& out) {
    PngRead r;
    r.out = &out;
    r.file = std::fopen(path.c_str(), "rb");
    if (!r.file) {
        RV_LOG_WARN("RENDER", "cannot load image %s: it cannot be opened", path.c_str());
        return false;
    }
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, PngError, PngWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    const bool ok = r.info && ReadPng(r);
    png_destroy_read_struct(r.png ? &r.png : nullptr, r.info ? &r.info : nullptr, nullptr);
    std::fclose(r.file);
    if (!ok) {
        RV_LOG_WARN("RENDER", "cannot load image %s: %s", path.c_str(), r.error[0] ? r.error : "out of memory");
        out.clear();
        return false;
    }
    width = r.width;
    height = r.height;
    return true;
}
#endif

// Decodes an image file into 0xAARRGGBB words. False (logged) when it cannot be read.
bool DecodeFile(const std::string& path, int& width, int& height, std::vector<uint32_t>& out) {
#if defined(ROVANTA_HAVE_LIBPNG)
    int w = 0, h = 0;
    bool missing = false;
    if (PngSize(path, w, h, missing)) return DecodePng(path, width, height, out);
#endif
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
        tex->decoded_.store(false, std::memory_order_release);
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

void Texture::Decode(bool ahead) const {
    std::lock_guard<std::mutex> hold(decoding_);
    if (decoded_.load(std::memory_order_relaxed)) return;  // the other thread was first
    std::string path = std::move(pending_);
    pending_.clear();
    if (ahead) decodedAheadFrom_ = path;
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (DecodeFile(path, w, h, px) && w == width_ && h == height_) {
        pixels_ = std::move(px);
    } else {
        if (w > 0 && (w != width_ || h != height_))
            RV_LOG_WARN("RENDER", "image %s is %dx%d, its header said %dx%d; drawn clear", path.c_str(), w, h, width_,
                        height_);
        pixels_.assign(size_t(width_) * size_t(height_), 0u);  // the size the game was told, nothing drawn
    }
    decoded_.store(true, std::memory_order_release);
}

const std::vector<uint32_t>& Texture::Pixels() const {
    asked_ = true;
    if (!decoded_.load(std::memory_order_acquire)) Decode();
    return pixels_;
}

void Texture::DecodeAhead() const {
    if (!decoded_.load(std::memory_order_acquire)) Decode(true);
}

bool Texture::ForgetUnasked() const {
    std::lock_guard<std::mutex> hold(decoding_);
    if (asked_ || decodedAheadFrom_.empty() || !decoded_.load(std::memory_order_relaxed)) {
        decodedAheadFrom_.clear();
        return false;
    }
    std::vector<uint32_t>().swap(pixels_);
    pending_ = std::move(decodedAheadFrom_);
    decodedAheadFrom_.clear();
    opaque_ = -1;
    decoded_.store(false, std::memory_order_release);
    return true;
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
    std::lock_guard<std::mutex> hold(decoding_);
    width_ = width;
    height_ = height;
    pixels_ = WordsOf(width, height, rgba);
    pending_.clear();
    decodedAheadFrom_.clear();
    decoded_.store(true, std::memory_order_release);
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
