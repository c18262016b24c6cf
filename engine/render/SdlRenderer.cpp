// The SDL_Renderer backend: y-up pixels in, SDL's y-down pixels out; textures uploaded lazily.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/FrameDiff.h"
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

// How an upright textured quad is drawn: SDL's copy of `s` (texels, rows from the top) of `drawn`
// onto `d`, flipped, tinted. `scaled` when SDL resamples it (its pixels then depend on the clip).
struct AlignedCopy {
    SDL_Texture* drawn = nullptr;
    SDL_Rect s{};
    SDL_FRect d{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
    bool scaled = false;
    bool empty = false;  // covers no whole pixel: nothing to draw
};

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
        // Drawn outside a gathered frame: the next one cannot build on what the target holds.
        if (!gathering_) redrawAll_ = true;
    }

    void BeginFrame(Color background) override {
        SDL_Surface* s = software_ ? TargetSurface() : nullptr;
        gathered_ = s != nullptr;
        if (!s) {  // a renderer with a GPU, or one whose pixels cannot be reached: draw every frame whole
            Clear(background);
            lastDrawn_ = long(Width()) * long(Height());
            pendingWhole_ = true;
            return;
        }
        if (s != lastSurface_ || s->w != lastWidth_ || s->h != lastHeight_ || !(background == background_)) {
            redrawAll_ = true;
            lastSurface_ = s;
            lastWidth_ = s->w;
            lastHeight_ = s->h;
            background_ = background;
        }
        gathering_ = true;
        drawCount_ = 0;
        ++frame_;
        commands_.clear();
        meshVertices_.clear();
        meshIndices_.clear();
    }

    void EndFrame() override;

    void RedrawAll() override { redrawAll_ = true; }
    long PixelsDrawn() const override { return lastDrawn_; }

    // Pushes what changed since the last present to the window.
    void Present();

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
        SDL_Texture* tex = texture ? Upload(*texture) : nullptr;
        if (texture && !tex) return;
        if (texture && (src.w <= 0 || src.h <= 0)) src = {0, 0, float(texture->width()), float(texture->height())};
        AlignedCopy plan;
        const bool aligned = PlanAligned(texture, tex, src, c, tint, plan);
        if (aligned && plan.empty) return;
        ++drawCount_;
        if (gathering_) {
            Command& cmd = Gather(kQuadCall, texture);
            cmd.src = src;
            cmd.tint = tint;
            for (int i = 0; i < 4; ++i) cmd.corners[i] = c[i];
            cmd.aligned = aligned;
            cmd.plan = plan;
            DrawKey& k = cmd.record.key;
            const float v[16] = {src.x,  src.y,  src.w,  src.h,  c[0].x, c[0].y, c[1].x, c[1].y,
                                 c[2].x, c[2].y, c[3].x, c[3].y, tint.r, tint.g, tint.b, tint.a};
            std::copy(std::begin(v), std::end(v), k.values);
            cmd.record.bounds = Intersect(BoundsOf(c, 4), k.clip);
            cmd.record.clipSensitive = aligned && plan.scaled;
            return;
        }
        redrawAll_ = true;  // drawn outside a gathered frame
        QuadNow(texture, tex, src, c, tint, aligned, plan);
    }

    void QuadNow(const Texture* texture, SDL_Texture* tex, Rect src, const Vec2 c[4], Color tint, bool aligned,
                 const AlignedCopy& plan) {
        const float H = float(Height());
        constexpr float e = 0.01f;
        if (aligned) {
            if (!tex) {
                SDL_SetRenderDrawColor(r_, plan.color.r, plan.color.g, plan.color.b, plan.color.a);
                SDL_RenderFillRectF(r_, &plan.d);
                return;
            }
            Tint(*texture, plan.drawn, plan.color);
            if (plan.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r_, plan.drawn, &plan.s, &plan.d);
            else
                SDL_RenderCopyExF(r_, plan.drawn, &plan.s, &plan.d, 0, nullptr, plan.flip);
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
            const bool upright = (std::fabs(e1.x) < e || std::fabs(e1.y) < e) &&
                                 (std::fabs(e2.x) < e || std::fabs(e2.y) < e);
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
        for (int i = 0; i < 4; ++i) v[i] = {{c[i].x, H - c[i].y}, col, {uv[i][0], 1.0f - uv[i][1]}};
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        if (tex) Tint(*texture, tex, {255, 255, 255, col.a});
        SDL_RenderGeometry(r_, tex, v, 4, kQuad, 6);
    }

    void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        if (vertexCount <= 0 || indexCount < 3) return;
        if (gathering_) {
            ++drawCount_;
            Command& cmd = Gather(kTrianglesCall, texture);
            cmd.firstVertex = meshVertices_.size();
            cmd.vertexCount = vertexCount;
            cmd.firstIndex = meshIndices_.size();
            cmd.indexCount = indexCount;
            meshVertices_.insert(meshVertices_.end(), vertices, vertices + vertexCount);
            meshIndices_.insert(meshIndices_.end(), indices, indices + indexCount);
            DrawKey& k = cmd.record.key;
            k.meshHash = HashBytes(indices, sizeof(int) * size_t(indexCount),
                                   HashBytes(vertices, sizeof(Vertex) * size_t(vertexCount)));
            k.values[0] = float(vertexCount);
            k.values[1] = float(indexCount);
            const float H = float(Height());
            PixelBox b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (int i = 0; i < vertexCount; ++i) {
                const float x = vertices[i].position.x, y = H - vertices[i].position.y;
                b = {std::min(b.x0, int(std::floor(x)) - 1), std::min(b.y0, int(std::floor(y)) - 1),
                     std::max(b.x1, int(std::ceil(x)) + 1), std::max(b.y1, int(std::ceil(y)) + 1)};
            }
            cmd.record.bounds = Intersect(b, k.clip);
            return;
        }
        redrawAll_ = true;
        TrianglesNow(texture, vertices, vertexCount, indices, indexCount);
    }

    void TrianglesNow(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) {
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
        ++drawCount_;
        if (gathering_) {
            Command& cmd = Gather(kFillCall, nullptr);
            cmd.fill = rect;
            cmd.tint = color;
            DrawKey& k = cmd.record.key;
            const float v[8] = {rect.x, rect.y, rect.w, rect.h, color.r, color.g, color.b, color.a};
            std::copy(std::begin(v), std::end(v), k.values);
            const Vec2 c[2] = {{rect.x, rect.y}, {rect.x + rect.w, rect.y + rect.h}};
            cmd.record.bounds = Intersect(BoundsOf(c, 2), k.clip);
            return;
        }
        redrawAll_ = true;
        FillNow(rect, color);
    }

    void FillNow(Rect rect, Color color) {
        const SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        const SDL_FRect d{rect.x, float(Height()) - (rect.y + rect.h), rect.w, rect.h};
        SDL_RenderFillRectF(r_, &d);
    }

protected:
    void ApplyClip(const Rect* rect) override {
        // A gathered frame takes each call's clip with it and sets it when the call is drawn.
        if (gathering_) return;
        clipNow_ = rect ? ClipBoxOf(*rect) : PixelBox{0, 0, Width(), Height()};
        SetSdlClip(rect ? &clipNow_ : nullptr);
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

    enum CallKind : uint8_t { kQuadCall = 1, kTrianglesCall, kFillCall };

    // A gathered call, with what it takes to draw it at the end of the frame.
    struct Command {
        DrawRecord record;
        std::shared_ptr<const Texture> keep;  // holds the texture until the frame is drawn
        const Texture* texture = nullptr;
        Rect src, fill;
        Vec2 corners[4];
        Color tint;
        bool aligned = false;
        AlignedCopy plan;
        size_t firstVertex = 0, firstIndex = 0;
        int vertexCount = 0, indexCount = 0;
    };

    Command& Gather(CallKind kind, const Texture* texture) {
        Command& cmd = commands_.emplace_back();
        cmd.texture = texture;
        if (texture) cmd.keep = texture->weak_from_this().lock();
        DrawKey& k = cmd.record.key;
        k.kind = kind;
        k.content = texture ? texture->contentId() : 0;
        k.smooth = texture && texture->smooth;
        k.clip = ClipBoxOf(CurrentClip());
        return cmd;
    }

    // The target pixels (rows from the top) that a clip rect in pixels, y up, lets through.
    PixelBox ClipBoxOf(const Rect& rect) const {
        const int H = Height();
        const int x0 = int(std::lround(rect.x)), x1 = int(std::lround(rect.x + rect.w));
        const int y0 = H - int(std::lround(rect.y + rect.h)), y1 = H - int(std::lround(rect.y));
        return {x0, y0, std::max(x0, x1), std::max(y0, y1)};
    }

    // The pixels that corners given in pixels, y up, may touch: a pixel more on every side for the
    // rounding of the drawing paths.
    PixelBox BoundsOf(const Vec2* c, int n) const {
        const float H = float(Height());
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (int i = 1; i < n; ++i) {
            x0 = std::min(x0, c[i].x);
            x1 = std::max(x1, c[i].x);
            y0 = std::min(y0, c[i].y);
            y1 = std::max(y1, c[i].y);
        }
        return {int(std::floor(x0)) - 1, int(std::floor(H - y1)) - 1, int(std::ceil(x1)) + 1,
                int(std::ceil(H - y0)) + 1};
    }

    void SetSdlClip(const PixelBox* box) {
        if (!box) {
            SDL_RenderSetClipRect(r_, nullptr);
            return;
        }
        SDL_Rect r{box->x0, box->y0, box->x1 - box->x0, box->y1 - box->y0};
        // An empty clip hides everything; SDL reads a zero-sized rect that way too, but a 1 px
        // rect off the target makes it certain on every backend.
        if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
        SDL_RenderSetClipRect(r_, &r);
    }

    // The memory the software renderer draws into (the window's surface, or the offscreen one),
    // when its pixels can be written directly; null otherwise.
    SDL_Surface* TargetSurface() const {
        SDL_Surface* s = surface_;
        if (!s)
            if (SDL_Window* w = SDL_RenderGetWindow(r_)) s = SDL_GetWindowSurface(w);
        if (!s || (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888))
            return nullptr;
        return s;
    }

    // The software target's pixels, after what SDL has queued landed; null when they cannot be reached.
    SDL_Surface* LockTarget(PixelTarget& target, PixelBox& box) {
        SDL_Surface* s = TargetSurface();
        if (!s) return nullptr;
        SDL_RenderFlush(r_);
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return nullptr;
        target = {static_cast<uint32_t*>(s->pixels), s->pitch / 4, s->w, s->h};
        box = clipNow_;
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
            soft_[size_t(i)] = {{in.position.x, float(s->h) - in.position.y},
                                in.color,
                                {in.uv.x * tw, (1.0f - in.uv.y) * th}};
        }
        BlitTriangles(target, box, t, soft_.data(), n, indices, ni, t ? t->smooth : false);
        UnlockTarget(s);
        return true;
    }

    // Whether the quad is upright and, if so, how it is drawn (the resized copy it uses is made now).
    bool PlanAligned(const Texture* texture, SDL_Texture* tex, Rect src, const Vec2 c[4], Color tint,
                     AlignedCopy& plan) {
        constexpr float e = 0.01f;
        const bool aligned = std::fabs(c[0].y - c[1].y) < e && std::fabs(c[3].y - c[2].y) < e &&
                             std::fabs(c[0].x - c[3].x) < e && std::fabs(c[1].x - c[2].x) < e;
        if (!aligned) return false;
        const float H = float(Height());
        const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
        const float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
        plan.d = {x0, H - y1, x1 - x0, y1 - y0};
        plan.color = ToSdl(tint);
        if (!tex) return true;
        const int tw = texture->width(), th = texture->height();
        plan.s = {int(std::lround(src.x)), int(std::lround(th - (src.y + src.h))), int(std::lround(src.w)),
                  int(std::lround(src.h))};
        plan.drawn = tex;
        if (software_) {
            // Whole pixels from rounded edges, so sprites laid side by side leave no gap (SDL's
            // software renderer cuts fractions off the position and the size apart).
            const float ex0 = std::round(plan.d.x), ey0 = std::round(plan.d.y);
            const float ex1 = std::round(plan.d.x + plan.d.w), ey1 = std::round(plan.d.y + plan.d.h);
            plan.d = {ex0, ey0, ex1 - ex0, ey1 - ey0};
            const int w = int(plan.d.w), h = int(plan.d.h);
            if (w <= 0 || h <= 0) {
                plan.empty = true;
                return true;
            }
            if (plan.s.x == 0 && plan.s.y == 0 && plan.s.w == tw && plan.s.h == th && (w != tw || h != th))
                if (SDL_Texture* v = ScaledCopy(*texture, w, h)) {
                    plan.drawn = v;
                    plan.s = {0, 0, w, h};
                }
            plan.scaled = plan.s.w != w || plan.s.h != h;
        }
        int flip = SDL_FLIP_NONE;
        if (c[1].x < c[0].x) flip |= SDL_FLIP_HORIZONTAL;
        if (c[3].y < c[0].y) flip |= SDL_FLIP_VERTICAL;
        plan.flip = SDL_RendererFlip(flip);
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
        auto& slot = !g.scaled[0].handle                            ? g.scaled[0]
                     : !g.scaled[1].handle                          ? g.scaled[1]
                     : g.scaled[0].lastUsed <= g.scaled[1].lastUsed ? g.scaled[0]
                                                                    : g.scaled[1];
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
    PixelBox clipNow_{0, 0, 1 << 30, 1 << 30};  // the clip of what is drawn now (rows from the top)
    // The frame being gathered, and the one before it (its calls' keys and boxes).
    bool gathering_ = false;
    bool gathered_ = false;  // frames are gathered and drawn where they changed
    std::vector<Command> commands_;
    std::vector<Vertex> meshVertices_;
    std::vector<int> meshIndices_;
    std::vector<DrawRecord> lastFrame_;
    bool redrawAll_ = true;
    SDL_Surface* lastSurface_ = nullptr;
    int lastWidth_ = 0, lastHeight_ = 0;
    Color background_;
    long lastDrawn_ = 0;
    // What changed since the last present.
    std::vector<PixelBox> pendingBoxes_;
    bool pendingWhole_ = false;
    std::vector<SDL_Vertex> verts_;
    std::vector<SoftVertex> soft_;
    std::vector<uint8_t> staging_;
};

void SdlRenderer::EndFrame() {
    if (!gathering_) {
        SDL_RenderFlush(r_);
        return;
    }
    gathering_ = false;
    const int W = lastWidth_, H = lastHeight_;
    const PixelBox whole{0, 0, W, H};
    std::vector<DrawRecord> records;
    records.reserve(commands_.size());
    for (const Command& c : commands_) records.push_back(c.record);
    std::vector<PixelBox> boxes = redrawAll_ ? std::vector<PixelBox>{whole} : ChangedBoxes(lastFrame_, records, W, H);
    const bool drawWhole = boxes.size() == 1 && boxes[0] == whole;
    redrawAll_ = false;
    lastDrawn_ = 0;
    for (const PixelBox& box : boxes) {
        lastDrawn_ += Area(box);
        // The background under the box, then every call that reaches into it, in order, clipped to it.
        const SDL_Color bg = ToSdl(background_);
        SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, bg.a);
        if (drawWhole) {
            SDL_RenderSetClipRect(r_, nullptr);
            SDL_RenderClear(r_);
        } else {
            SetSdlClip(&box);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            const SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
            SDL_RenderFillRect(r_, &r);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        }
        for (const Command& c : commands_) {
            clipNow_ = Intersect(c.record.key.clip, box);
            if (Empty(clipNow_) || Empty(Intersect(c.record.bounds, clipNow_))) continue;
            SetSdlClip(&clipNow_);
            switch (c.record.key.kind) {
                case kQuadCall: {
                    SDL_Texture* tex = c.texture ? Upload(*c.texture) : nullptr;
                    if (c.texture && !tex) break;
                    QuadNow(c.texture, tex, c.src, c.corners, c.tint, c.aligned, c.plan);
                    break;
                }
                case kTrianglesCall:
                    TrianglesNow(c.texture, &meshVertices_[c.firstVertex], c.vertexCount, &meshIndices_[c.firstIndex],
                                 c.indexCount);
                    break;
                case kFillCall: FillNow(c.fill, c.tint); break;
                default: break;
            }
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
    clipNow_ = whole;
    SDL_RenderFlush(r_);
    if (drawWhole)
        pendingWhole_ = true;
    else if (!pendingWhole_)
        pendingBoxes_.insert(pendingBoxes_.end(), boxes.begin(), boxes.end());
    lastFrame_ = std::move(records);
    commands_.clear();  // lets go of the textures the frame held
}

void SdlRenderer::Present() {
    SDL_Window* window = surface_ ? nullptr : SDL_RenderGetWindow(r_);
    if (!gathered_ || !window) {
        SDL_RenderPresent(r_);
    } else if (pendingWhole_) {
        SDL_RenderFlush(r_);
        SDL_UpdateWindowSurface(window);
    } else if (!pendingBoxes_.empty()) {
        // Only what changed goes to the screen.
        std::vector<SDL_Rect> rects;
        rects.reserve(pendingBoxes_.size());
        for (const PixelBox& b : pendingBoxes_) rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
        SDL_RenderFlush(r_);
        SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
    }
    pendingBoxes_.clear();
    pendingWhole_ = false;
}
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

void PresentFrame(Renderer& r) {
    if (auto* s = dynamic_cast<SdlRenderer*>(&r)) s->Present();
}

SDL_Renderer* SdlHandleOf(Renderer& r) {
    auto* s = dynamic_cast<SdlRenderer*>(&r);
    return s ? s->handle() : nullptr;
}

void InvalidateGpuCopies(Renderer& r) {
    if (auto* s = dynamic_cast<SdlRenderer*>(&r)) s->Invalidate();
}

}  // namespace rv
