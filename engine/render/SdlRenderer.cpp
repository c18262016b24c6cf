// The SDL_Renderer backend, for machines with a GPU: y-up pixels in, SDL's y-down pixels out; every
// frame drawn whole; textures uploaded lazily. (Machines without one draw with SoftwareRenderer.cpp.)
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace rv {

extern Renderer* gCurrentRenderer;

namespace {
// Textures are kept on the device in the texture's own format.
constexpr Uint32 kGpuFormat = SDL_PIXELFORMAT_ARGB8888;

class SdlRenderer;
uint32_t gNextDevice = 1;
std::vector<SdlRenderer*>& GpuRenderers() {
    static std::vector<SdlRenderer*> v;
    return v;
}
std::vector<Renderer*>& LiveRenderers() {
    static std::vector<Renderer*> v;
    return v;
}

Uint8 ToByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* r, bool owned) : r_(r), owned_(owned), device_(gNextDevice++) {
        AddLiveRenderer(this);
        GpuRenderers().push_back(this);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    ~SdlRenderer() override {
        auto& gpu = GpuRenderers();
        gpu.erase(std::remove(gpu.begin(), gpu.end(), this), gpu.end());
        RemoveLiveRenderer(this);
        // Destroying the SDL renderer frees every texture made on it; our device id dies with it.
        if (owned_) SDL_DestroyRenderer(r_);
    }

    uint32_t device() const { return device_; }
    SDL_Renderer* handle() const { return r_; }
    void Invalidate() { device_ = gNextDevice++; }

    int Width() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        return w;
    }
    int Height() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        return h;
    }

    void Clear(Color color) override {
        const SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r_);
        drawCount_ = 0;
    }

    void EndFrame() override { SDL_RenderFlush(r_); }

    bool ReadPixels(std::vector<uint8_t>& rgba) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r_, &w, &h);
        rgba.resize(size_t(w) * size_t(h) * 4);
        if (w <= 0 || h <= 0 || SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
            RV_LOG_WARN("RENDER", "cannot read the frame's pixels: %s", SDL_GetError());
            return false;
        }
        return true;
    }

    bool SavePng(const std::string& path) override { return SavePngOf(*this, path); }

    void DrawQuad(const Texture* texture, Rect src, const Vec2 c[4], Color tint) override {
        const SDL_Color col = ToSdl(tint);
        if (tint.a <= 0 || col.a == 0) return;
        SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
        if (texture && !tex) return;
        if (texture && (src.w <= 0 || src.h <= 0)) src = {0, 0, float(texture->width()), float(texture->height())};
        ++drawCount_;
        const float H = float(Height());
        constexpr float e = 0.01f;
        const Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
        const bool upright = (std::fabs(e1.x) < e || std::fabs(e1.y) < e) &&
                             (std::fabs(e2.x) < e || std::fabs(e2.y) < e);
        const float w = e1.Length(), h = e2.Length();
        if (upright && w > 0 && h > 0) {
            const Vec2 mid = (c[0] + c[2]) * 0.5f;
            if (!tex) {
                SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
                const SDL_FRect d{mid.x - w * 0.5f, H - mid.y - h * 0.5f, w, h};
                SDL_RenderFillRectF(r_, &d);
                return;
            }
            // An upright rectangle, possibly turned by a multiple of 90 degrees or mirrored.
            const float angle = std::atan2(e1.y, e1.x) * kRad2Deg;  // counter-clockwise, y up
            const bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
            const SDL_FRect dst{mid.x - w * 0.5f, H - mid.y - h * 0.5f, w, h};
            const int th = texture->height();
            const SDL_Rect s{int(std::lround(src.x)), int(std::lround(th - (src.y + src.h))), int(std::lround(src.w)),
                             int(std::lround(src.h))};
            Tint(*texture, tex, col);
            // SDL turns clockwise on a y-down screen, which is the same sense as ours negated.
            SDL_RenderCopyExF(r_, tex, &s, &dst, double(-angle), nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
            return;
        }
        // Rotated or skewed: two triangles.
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        if (texture) {
            const float tw = float(texture->width()), th = float(texture->height());
            u0 = src.x / tw;
            u1 = (src.x + src.w) / tw;
            v0 = src.y / th;
            v1 = (src.y + src.h) / th;
        }
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {{c[i].x, H - c[i].y}, col, {uv[i][0], 1.0f - uv[i][1]}};
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        if (tex) Tint(*texture, tex, {255, 255, 255, col.a});
        SDL_RenderGeometry(r_, tex, v, 4, kQuad, 6);
    }

    void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        if (vertexCount <= 0 || indexCount < 3) return;
        SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
        if (texture && !tex) return;
        const float H = float(Height());
        verts_.resize(size_t(vertexCount));
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& in = vertices[i];
            verts_[size_t(i)] = {{in.position.x, H - in.position.y}, ToSdl(in.color), {in.uv.x, 1.0f - in.uv.y}};
        }
        ++drawCount_;
        if (tex) Tint(*texture, tex, {255, 255, 255, 0});  // vertex colours carry the tint; blend always
        SDL_RenderGeometry(r_, tex, verts_.data(), vertexCount, indices, indexCount - indexCount % 3);
    }

    void FillRect(Rect rect, Color color) override {
        const SDL_Color c = ToSdl(color);
        if (color.a <= 0 || c.a == 0 || rect.w <= 0 || rect.h <= 0) return;
        ++drawCount_;
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        const SDL_FRect d{rect.x, float(Height()) - (rect.y + rect.h), rect.w, rect.h};
        SDL_RenderFillRectF(r_, &d);
    }

protected:
    void ApplyClip(const Rect* rect) override {
        if (!rect) {
            SDL_RenderSetClipRect(r_, nullptr);
            return;
        }
        const int H = Height();
        const int x0 = int(std::lround(rect->x)), x1 = int(std::lround(rect->x + rect->w));
        const int y0 = H - int(std::lround(rect->y + rect->h)), y1 = H - int(std::lround(rect->y));
        SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        // An empty clip hides everything; SDL reads a zero-sized rect that way too, but a 1 px
        // rect off the target makes it certain on every backend.
        if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(r_, &r);
    }

private:
    SDL_Texture* Upload(const Texture& t) {
        Texture::GpuCopy& g = t.gpu();
        if (g.handle && g.device == device_ && g.version == t.version()) return static_cast<SDL_Texture*>(g.handle);
        SDL_Texture* tex = g.device == device_ ? static_cast<SDL_Texture*>(g.handle) : nullptr;
        if (g.handle && g.device != device_) ReleaseGpuCopy(g);  // made by another renderer still alive
        if (tex) {
            int w = 0, h = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
            if (w != t.width() || h != t.height()) {
                SDL_DestroyTexture(tex);
                tex = nullptr;
            }
        }
        if (!tex) {
            tex = SDL_CreateTexture(r_, kGpuFormat, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
            if (!tex) {
                RV_LOG_WARN("RENDER", "cannot make a %dx%d texture: %s", t.width(), t.height(), SDL_GetError());
                g = {};
                return nullptr;
            }
        }
        SDL_SetTextureScaleMode(tex, t.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_UpdateTexture(tex, nullptr, t.Pixels().data(), t.width() * 4);
        g.handle = tex;
        g.device = device_;
        g.version = t.version();
        return tex;
    }

    // Colour and alpha modulation, and blending only where something can show through.
    static void Tint(const Texture& t, SDL_Texture* tex, SDL_Color c) {
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a == 0 ? 255 : c.a);
        SDL_SetTextureBlendMode(tex, t.Opaque() && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    SDL_Renderer* r_;
    bool owned_;
    uint32_t device_;
    std::vector<SDL_Vertex> verts_;
};
}  // namespace

void AddLiveRenderer(Renderer* r) {
    LiveRenderers().push_back(r);
    gCurrentRenderer = r;
}

void RemoveLiveRenderer(Renderer* r) {
    auto& live = LiveRenderers();
    live.erase(std::remove(live.begin(), live.end(), r), live.end());
    // The newest renderer still alive takes over (renderers may go in any order).
    if (gCurrentRenderer == r) gCurrentRenderer = live.empty() ? nullptr : live.back();
}

bool SavePngOf(Renderer& r, const std::string& path) {
    std::vector<uint8_t> px;
    if (!r.ReadPixels(px)) return false;
    const int w = r.Width(), h = r.Height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) RV_LOG_WARN("RENDER", "cannot write screenshot %s: %s", path.c_str(), SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

void ReleaseGpuCopy(Texture::GpuCopy& copy) {
    for (SdlRenderer* r : GpuRenderers())
        if (r->device() == copy.device) {
            if (copy.handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(copy.handle));
            break;
        }
    copy = {};
}

std::unique_ptr<Renderer> MakeSdlRenderer(SDL_Renderer* renderer, bool owned) {
    if (!renderer) return nullptr;
    return std::make_unique<SdlRenderer>(renderer, owned);
}

void PresentFrame(Renderer& r) {
    if (PresentSoftwareFrame(r)) return;
    if (auto* s = dynamic_cast<SdlRenderer*>(&r)) SDL_RenderPresent(s->handle());
}

SDL_Renderer* SdlHandleOf(Renderer& r) {
    auto* s = dynamic_cast<SdlRenderer*>(&r);
    return s ? s->handle() : nullptr;
}

void InvalidateGpuCopies(Renderer& r) {
    if (auto* s = dynamic_cast<SdlRenderer*>(&r)) s->Invalidate();
}

}  // namespace rv
