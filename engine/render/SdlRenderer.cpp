// The SDL_Renderer backend: y-up pixels in, SDL's y-down pixels out; textures uploaded lazily.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/SoftwareQuad.h"

namespace rv {

extern Renderer* gCurrentRenderer;

namespace {
// Every texture is kept on the device in this format: it is what the software renderer's memory
// surfaces use, so its blits need no conversion, and every SDL renderer supports it.
constexpr Uint32 kGpuFormat = SDL_PIXELFORMAT_ARGB8888;

class SdlRenderer;
uint32_t gNextDevice = 1;
std::vector<SdlRenderer*>& LiveRenderers() {
    static std::vector<SdlRenderer*> v;
    return v;
}

Uint8 ToByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* r, bool owned, SDL_Surface* surface)
        : r_(r), owned_(owned), surface_(surface), device_(gNextDevice++) {
        gCurrentRenderer = this;
        LiveRenderers().push_back(this);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    ~SdlRenderer() override {
        auto& live = LiveRenderers();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        // The newest renderer still alive takes over (renderers may go in any order).
        if (gCurrentRenderer == this) gCurrentRenderer = live.empty() ? nullptr : live.back();
        // Destroying the SDL renderer frees every texture made on it; our device id dies with it.
        if (owned_) {
            SDL_DestroyRenderer(r_);
            if (surface_) SDL_FreeSurface(surface_);
        }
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
        ++frame_;
    }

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

    bool SavePng(const std::string& path) override {
        std::vector<uint8_t> px;
        if (!ReadPixels(px)) return false;
        const int w = Width(), h = Height();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
        if (!ok) RV_LOG_WARN("RENDER", "cannot write screenshot %s: %s", path.c_str(), SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return ok;
    }

    void DrawQuad(const Texture* texture, Rect src, const Vec2 c[4], Color tint) override {
        if (tint.a <= 0) return;
        const float H = float(Height());
        constexpr float e = 0.01f;
        const bool aligned = std::fabs(c[0].y - c[1].y) < e && std::fabs(c[3].y - c[2].y) < e &&
                             std::fabs(c[0].x - c[3].x) < e && std::fabs(c[1].x - c[2].x) < e;
        SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
        if (texture && !tex) return;
        if (texture && (src.w <= 0 || src.h <= 0)) src = {0, 0, float(texture->width()), float(texture->height())};
        ++drawCount_;
        if (aligned) {
            const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
            const float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
            const SDL_FRect dst{x0, H - y1, x1 - x0, y1 - y0};
            const SDL_Color col = ToSdl(tint);
            if (!tex) {
                SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
                SDL_RenderFillRectF(r_, &dst);
                return;
            }
            const int tw = texture->width(), th = texture->height();
            SDL_Rect s{int(std::lround(src.x)), int(std::lround(th - (src.y + src.h))), int(std::lround(src.w)),
                       int(std::lround(src.h))};
            SDL_Texture* drawn = tex;
            SDL_FRect d = dst;
            if (software_) {
                // Whole pixels from rounded edges, so sprites laid side by side leave no gap (SDL's
                // software renderer cuts fractions off the position and the size apart).
                const float ex0 = std::round(dst.x), ey0 = std::round(dst.y);
                const float ex1 = std::round(dst.x + dst.w), ey1 = std::round(dst.y + dst.h);
                d = {ex0, ey0, ex1 - ex0, ey1 - ey0};
                const int w = int(d.w), h = int(d.h);
                if (w <= 0 || h <= 0) return;
                if (s.x == 0 && s.y == 0 && s.w == tw && s.h == th && (w != tw || h != th))
                    if (SDL_Texture* v = ScaledCopy(*texture, w, h)) {
                        drawn = v;
                        s = {0, 0, w, h};
                    }
            }
            Tint(*texture, drawn, col);
            int flip = SDL_FLIP_NONE;
            if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
            if (c[3].y < c[0].y) flip |= SDL_FLIP_VERTICAL;
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r_, drawn, &s, &d);
            else
                SDL_RenderCopyExF(r_, drawn, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
            return;
        }
        // Turned, in the software renderer: straight into the target's pixels.
        if (tex && software_ && BlitTurned(*texture, src, c, tint)) return;
        // A rectangle turned by a multiple of 90 degrees: SDL's software renderer takes two triangles
        // with upright edges for a plain copy and loses the turn of their texture, so this case is a
        // turned copy instead.
        if (tex) {
            const Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
            const float w = e1.Length(), h = e2.Length();
            const bool upright = (std::fabs(e1.x) < e || std::fabs(e1.y) < e) && (std::fabs(e2.x) < e || std::fabs(e2.y) < e);
            if (upright && w > 0 && h > 0) {
                const float angle = std::atan2(e1.y, e1.x) * kRad2Deg;  // counter-clockwise, y up
                const bool mirrored = e1.x * e2.y - e1.y * e2.x < 0;
                const Vec2 mid = (c[0] + c[2]) * 0.5f;
                const SDL_FRect dst{mid.x - w * 0.5f, H - mid.y - h * 0.5f, w, h};
                const int th = texture->height();
                const SDL_Rect s{int(std::lround(src.x)), int(std::lround(th - (src.y + src.h))),
                                 int(std::lround(src.w)), int(std::lround(src.h))};
                Tint(*texture, tex, ToSdl(tint));
                // SDL turns clockwise on a y-down screen, which is the same sense as ours negated.
                SDL_RenderCopyExF(r_, tex, &s, &dst, double(-angle), nullptr,
                                  mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
                return;
            }
        }
        // Rotated or skewed: two triangles.
        const SDL_Color col = ToSdl(tint);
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
        for (int i = 0; i < 4; ++i)
            v[i] = {{c[i].x, H - c[i].y}, col, {uv[i][0], 1.0f - uv[i][1]}};
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        if (tex) Tint(*texture, tex, {255, 255, 255, col.a});
        SDL_RenderGeometry(r_, tex, v, 4, kQuad, 6);
    }

    void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        if (vertexCount <= 0 || indexCount < 3) return;
        if (software_ && BlitMesh(texture, vertices, vertexCount, indices, indexCount)) {
            ++drawCount_;
            return;
        }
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
        if (color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
        const SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        const SDL_FRect d{rect.x, float(Height()) - (rect.y + rect.h), rect.w, rect.h};
        ++drawCount_;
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
        if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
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
        staging_.resize(size_t(t.width()) * size_t(t.height()) * 4);
        SDL_ConvertPixels(t.width(), t.height(), SDL_PIXELFORMAT_RGBA32, t.pixels().data(), t.width() * 4, kGpuFormat,
                          staging_.data(), t.width() * 4);
        SDL_UpdateTexture(tex, nullptr, staging_.data(), t.width() * 4);
        g.handle = tex;
        g.device = device_;
        g.version = t.version();
        g.opaque = true;
        const std::vector<uint8_t>& px = t.pixels();
        for (size_t i = 3; i < px.size() && g.opaque; i += 4) g.opaque = px[i] == 255;
        return tex;
    }

    // The software target's pixels, after what SDL has queued landed; null when they cannot be reached.
    SDL_Surface* LockTarget(PixelTarget& target, PixelBox& box) {
        SDL_Surface* s = surface_;
        if (!s)
            if (SDL_Window* w = SDL_RenderGetWindow(r_)) s = SDL_GetWindowSurface(w);
        if (!s || (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888))
            return nullptr;
        SDL_RenderFlush(r_);
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return nullptr;
        target = {static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
        const Rect clip = CurrentClip();
        box = {int(std::lround(clip.x)), s->h - int(std::lround(clip.y + clip.h)), int(std::lround(clip.x + clip.w)),
               s->h - int(std::lround(clip.y))};
        return s;
    }
    static void UnlockTarget(SDL_Surface* s) {
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }

    // Draws a turned texture rect into the software target's pixels; false when they cannot be reached.
    bool BlitTurned(const Texture& t, Rect src, const Vec2 c[4], Color tint) {
        PixelTarget target;
        PixelBox box;
        SDL_Surface* s = LockTarget(target, box);
        if (!s) return false;
        Vec2 down[4];
        for (int i = 0; i < 4; ++i) down[i] = {c[i].x, float(s->h) - c[i].y};
        BlitQuad(target, box, t, src, down, tint, t.smooth);
        UnlockTarget(s);
        return true;
    }

    // Meshes likewise (SDL's software triangles cost several times as much).
    bool BlitMesh(const Texture* t, const Vertex* vertices, int n, const int* indices, int ni) {
        PixelTarget target;
        PixelBox box;
        SDL_Surface* s = LockTarget(target, box);
        if (!s) return false;
        soft_.resize(size_t(n));
        const float tw = t ? float(t->width()) : 0, th = t ? float(t->height()) : 0;
        for (int i = 0; i < n; ++i) {
            const Vertex& in = vertices[i];
            soft_[size_t(i)] = {{in.position.x, float(s->h) - in.position.y}, in.color,
                                {in.uv.x * tw, (1.0f - in.uv.y) * th}};
        }
        BlitTriangles(target, box, t, soft_.data(), n, indices, ni, t ? t->smooth : false);
        UnlockTarget(s);
        return true;
    }

    // Colour and alpha modulation, and blending only where something can show through.
    static void Tint(const Texture& t, SDL_Texture* tex, SDL_Color c) {
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a == 0 ? 255 : c.a);
        SDL_SetTextureBlendMode(tex, t.gpu().opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    // The texture resampled once to w x h, so the software renderer copies it 1:1. A size that keeps
    // changing (a pulsing button) is resampled at most every kResampleFrames frames per slot and
    // drawn scaled in between.
    SDL_Texture* ScaledCopy(const Texture& t, int w, int h) {
        constexpr uint32_t kResampleFrames = 8;
        Texture::GpuCopy& g = t.gpu();
        if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return nullptr;
        for (auto& slot : g.scaled)
            if (slot.handle && slot.width == w && slot.height == h && slot.version == t.version()) {
                slot.lastUsed = frame_;
                return static_cast<SDL_Texture*>(slot.handle);
            }
        auto& slot = !g.scaled[0].handle ? g.scaled[0]
                     : !g.scaled[1].handle ? g.scaled[1]
                     : g.scaled[0].lastUsed <= g.scaled[1].lastUsed ? g.scaled[0] : g.scaled[1];
        if (slot.handle && frame_ - slot.lastUsed < kResampleFrames) return nullptr;
        staging_.resize(size_t(t.width()) * size_t(t.height()) * 4);
        SDL_ConvertPixels(t.width(), t.height(), SDL_PIXELFORMAT_RGBA32, t.pixels().data(), t.width() * 4, kGpuFormat,
                          staging_.data(), t.width() * 4);
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(staging_.data(), t.width(), t.height(), 32,
                                                               t.width() * 4, kGpuFormat);
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kGpuFormat);
        SDL_Texture* v = static_cast<SDL_Texture*>(slot.handle);
        bool ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
        if (ok && !(v && slot.width == w && slot.height == h)) {
            if (v) SDL_DestroyTexture(v);
            v = SDL_CreateTexture(r_, kGpuFormat, SDL_TEXTUREACCESS_STATIC, w, h);
            ok = v != nullptr;
        }
        if (ok) ok = SDL_UpdateTexture(v, nullptr, to->pixels, to->pitch) == 0;
        if (from) SDL_FreeSurface(from);
        if (to) SDL_FreeSurface(to);
        if (!ok) {
            if (v) SDL_DestroyTexture(v);
            slot = {};
            return nullptr;
        }
        slot = {v, w, h, t.version(), frame_};
        return v;
    }

    SDL_Renderer* r_;
    bool owned_;
    SDL_Surface* surface_;
    uint32_t device_;
    bool software_ = false;
    uint32_t frame_ = 0;
    std::vector<SDL_Vertex> verts_;
    std::vector<SoftVertex> soft_;
    std::vector<uint8_t> staging_;
};
}  // namespace

void ReleaseGpuCopy(Texture::GpuCopy& copy) {
    for (SdlRenderer* r : LiveRenderers())
        if (r->device() == copy.device) {
            if (copy.handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(copy.handle));
            for (auto& slot : copy.scaled)
                if (slot.handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(slot.handle));
            break;
        }
    copy = {};
}

std::unique_ptr<Renderer> MakeSdlRenderer(SDL_Renderer* renderer, bool owned, SDL_Surface* surface) {
    if (!renderer) return nullptr;
    return std::make_unique<SdlRenderer>(renderer, owned, surface);
}

std::unique_ptr<Renderer> MakeOffscreenRenderer(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, kGpuFormat);
    if (!surface) {
        RV_LOG_ERROR("RENDER", "cannot make a %dx%d offscreen surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        RV_LOG_ERROR("RENDER", "cannot make the offscreen renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return MakeSdlRenderer(r, true, surface);
}

SDL_Renderer* SdlHandleOf(Renderer& r) {
    auto* s = dynamic_cast<SdlRenderer*>(&r);
    return s ? s->handle() : nullptr;
}

void InvalidateGpuCopies(Renderer& r) {
    if (auto* s = dynamic_cast<SdlRenderer*>(&r)) s->Invalidate();
}

}  // namespace rv
