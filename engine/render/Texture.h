#pragma once
// An image in memory with its size in pixels. The GPU copy is made lazily the first time a renderer
// draws it (and again after the pixels change), so a headless run knows every size without ever
// touching the video system.
//
//   TexturePtr t = Texture::FromFile(paths::AssetRoot() + "/Demo/coin.png");
//   TexturePtr label = Texture::FromPixels(w, h, rgba);   // e.g. a rendered text line
//   label->SetPixels(w2, h2, rgba2);                      // re-rendered: uploaded again on next draw
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    /// From a PNG file at a full path. nullptr and one log line when it is missing or unreadable.
    static TexturePtr FromFile(const std::string& path);

    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA bytes, rows top to bottom.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Replaces the image (a label re-rendered); the GPU copy is refreshed on the next draw.
    void SetPixels(int width, int height, const uint8_t* rgba);
    /// Bumped by every SetPixels, so a backend knows its copy is stale.
    uint32_t version() const { return version_; }
    /// Names these pixels among all images of the process: new for every texture and every
    /// SetPixels, never reused, so two frames that draw the same content id drew the same image.
    uint64_t contentId() const { return contentId_; }

    /// Linear filtering when scaled (default); false for pixel-exact nearest sampling.
    bool smooth = true;

    /// For render backends only: the GPU object made on a device. `device` names the renderer
    /// that made it (0: none), so a copy left from a renderer that is gone is never used.
    struct GpuCopy {
        void* handle = nullptr;
        uint32_t device = 0;
        uint32_t version = 0;
        bool opaque = false;  // no pixel is see-through: drawn without blending at full alpha
        // A software renderer keeps copies resized to the sizes it is drawn at (resampling on every
        // frame costs several times a plain copy). Two, because a sprite moving by fractions of a
        // pixel covers one pixel more or less from frame to frame.
        struct Scaled {
            void* handle = nullptr;
            int width = 0, height = 0;
            uint32_t version = 0, lastUsed = 0;
        } scaled[2];
    };
    GpuCopy& gpu() const { return gpu_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint32_t version_ = 1;
    uint64_t contentId_;
    mutable GpuCopy gpu_;
};

}  // namespace rv
