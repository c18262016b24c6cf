#pragma once
// An image in memory with its size in pixels. An image from a file reads only its size when it is
// loaded and decodes its pixels the first time something needs them (a renderer drawing it), so a
// headless run knows every size without decoding, and art that is never shown costs no memory.
// The software renderer draws straight from these pixels; a renderer with a GPU makes its own copy
// lazily the first time it draws one (and again after the pixels change).
//
//   TexturePtr t = Texture::FromFile(paths::AssetRoot() + "/Demo/coin.png");
//   TexturePtr label = Texture::FromPixels(w, h, rgba);   // e.g. a rendered text line
//   label->SetPixels(w2, h2, rgba2);                      // re-rendered: uploaded again on next draw
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Surface;

namespace rv {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// From tightly packed RGBA bytes (straight alpha, rows top to bottom as in an image file),
    /// width × height × 4 of them. Sizes below 1 give nullptr (asserted in debug builds).
    static TexturePtr FromPixels(int width, int height, const uint8_t* rgba);
    /// A texture of one colour (0xRRGGBBAA), for backdrops and tests.
    static TexturePtr Solid(int width, int height, uint32_t rgba);
    /// From a PNG file at a full path: its size is read now, its pixels when first needed. nullptr
    /// and one log line when it is missing or not an image. A file whose pixels turn out unreadable
    /// later gives a clear image of its size (and one log line).
    static TexturePtr FromFile(const std::string& path);

    /// From 0xAARRGGBB words (straight alpha, rows top to bottom), width × height of them.
    Texture(int width, int height, std::vector<uint32_t> argb);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// The pixels as 0xAARRGGBB words, straight alpha, rows top to bottom (decoded on first use).
    /// Another thread may ask for them too (start-up decodes the first screen's drawings while the
    /// window opens); everything else of a texture belongs to the drawing thread.
    const std::vector<uint32_t>& Pixels() const;
    /// The red, green, blue and alpha bytes of pixel (x, y) counted from the top-left; zero outside.
    void RgbaAt(int x, int y, uint8_t rgba[4]) const;
    /// True once the pixels are in memory (an image from a file decodes on first use).
    bool IsDecoded() const { return decoded_.load(std::memory_order_acquire); }
    /// Decodes the pixels before anything needs them (a helper thread may call this while the
    /// drawing thread goes on); they count as unasked for until Pixels is called.
    void DecodeAhead() const;
    /// Frees pixels decoded ahead that nothing has asked for since (art that a screen hid before it
    /// was drawn), so that they cost no memory until they are drawn. Drawing thread only; true when
    /// they were freed.
    bool ForgetUnasked() const;
    /// True when no pixel is see-through (drawn without blending at full opacity).
    bool Opaque() const;
    /// Replaces the image (a label re-rendered) from RGBA bytes; GPU copies are refreshed on the next draw.
    void SetPixels(int width, int height, const uint8_t* rgba);
    /// Bumped by every SetPixels, so a backend knows its copy is stale.
    uint32_t version() const { return version_; }
    /// Names these pixels among all images of the process: new for every texture and every
    /// SetPixels, never reused, so two frames that draw the same content id drew the same image.
    uint64_t contentId() const { return contentId_; }

    /// Linear filtering when scaled (default); false for pixel-exact nearest sampling.
    bool smooth = true;

    /// For the software renderer: an SDL surface over the pixels themselves (made once, no copy).
    SDL_Surface* SurfaceView() const;

    /// For render backends with a GPU only: the copy made on a device. `device` names the renderer
    /// that made it (0: none), so a copy left from a renderer that is gone is never used.
    struct GpuCopy {
        void* handle = nullptr;
        uint32_t device = 0;
        uint32_t version = 0;
    };
    GpuCopy& gpu() const { return gpu_; }

private:
    void Decode(bool ahead = false) const;
    void DropView() const;

    int width_ = 0, height_ = 0;
    mutable std::vector<uint32_t> pixels_;
    mutable std::string pending_;  // the file still to decode, empty once decoded
    mutable std::mutex decoding_;  // held while the file is decoded
    mutable std::atomic<bool> decoded_{true};
    mutable std::string decodedAheadFrom_;  // the file, while pixels decoded ahead are unasked for
    mutable bool asked_ = false;            // Pixels was called
    mutable int opaque_ = -1;               // unknown until asked
    mutable SDL_Surface* view_ = nullptr;
    uint32_t version_ = 1;
    uint64_t contentId_;
    mutable GpuCopy gpu_;
};

}  // namespace rv
