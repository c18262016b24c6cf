// The software renderer: every machine without a GPU draws with it, and so does every offscreen
// frame (screenshots, tests). It draws into an SDL surface (the window's own, or one in memory)
// straight from the textures' pixels, with SDL's surface blitters for upright copies and our own
// for turned images and meshes; no texture is copied to draw it. A frame's calls are gathered and
// drawn only where they differ from the frame before (FrameDiff.h), and only those boxes are sent
// to the window.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/FrameDiff.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SoftwareBlend.h"
#include "engine/render/SoftwareQuad.h"

namespace rv {
namespace {

Uint8 ToByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The memory that resized copies may hold: a screenful, and never less than kMinCopyBytes. Copies
// drawn in the last two frames may take up to twice that: a Drive run's backdrop alone takes about a
// screenful, and a panel over it (the tutorial's card, the game-over panel) takes more.
constexpr size_t kMinCopyBytes = size_t(2) << 20;
constexpr size_t kInUseCopyScreens = 2;
// A copy not drawn for this many frames is let go even within the budget.
constexpr uint32_t kCopyIdleFrames = 600;
// Resized copies larger than this on a side are not made (SDL's stretch takes 16-bit sizes).
constexpr int kMaxCopySide = 4096;

// How an upright textured quad lands: the texels `s` (rows from the top) of a texture onto the
// target pixels `d`, flipped, tinted by `color`.
struct Upright {
    SDL_Rect s{}, d{};
    int flip = SDL_FLIP_NONE;
    SDL_Color color{};
    bool opaque = false;  // drawn without blending
};

// Copies of textures resized (and flipped) to the size they are drawn at, so a frame copies them
// 1:1 instead of resampling them every frame. Bounded by bytes, least recently drawn first out.
class CopyCache {
public:
    struct Key {
        uint64_t content = 0;
        SDL_Rect s{};
        int w = 0, h = 0, flip = 0;
        uint32_t modulate = 0xFFFFFFFFu;  // colour baked into the copy (0xRRGGBBxx), white when none
        bool operator==(const Key& o) const {
            return content == o.content && s.x == o.s.x && s.y == o.s.y && s.w == o.s.w && s.h == o.s.h && w == o.w &&
                   h == o.h && flip == o.flip && modulate == o.modulate;
        }
    };
    ~CopyCache() { Clear(); }

    // Copies asked for lately and not kept: one asked for again within a few frames is worth keeping.
    class Recent {
    public:
        // True when `key` was asked for in the last few frames; notes it as asked for now.
        bool Seen(const Key& key, uint32_t frame) {
            bool seen = false;
            for (auto it = keys_.begin(); it != keys_.end();)
                if (frame - it->second > kRecentFrames) {
                    it = keys_.erase(it);
                } else {
                    seen |= it->first == key;
                    ++it;
                }
            if (!seen) keys_.emplace_back(key, frame);
            return seen;
        }

    private:
        static constexpr uint32_t kRecentFrames = 3;
        std::vector<std::pair<Key, uint32_t>> keys_;
    };

    SDL_Surface* Find(const Key& key, uint32_t frame) {
        for (Entry& e : entries_)
            if (e.key == key) {
                e.lastUsed = frame;
                return e.surface;
            }
        return nullptr;
    }
    // Makes room for `bytes` more within `budget`, letting go of the copies drawn longest ago, but
    // never of one drawn in this frame or the one before: a copy let go while the frames still draw
    // it would be made again in the next frame, and the one that took its place after it, every
    // frame. When only those are left they may hold up to `inUseBudget`. False when there is no
    // room (an empty cache always has room).
    bool MakeRoom(size_t bytes, uint32_t frame, size_t budget, size_t inUseBudget) {
        while (bytes_ + bytes > budget && !entries_.empty()) {
            auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                           [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
            if (frame - oldest->lastUsed <= 1) return bytes_ + bytes <= inUseBudget;
            Drop(oldest);
        }
        return true;
    }
    // Takes `surface` (room was made for it).
    void Add(const Key& key, SDL_Surface* surface, uint32_t frame) {
        entries_.push_back({key, surface, size_t(surface->pitch) * size_t(surface->h), frame});
        bytes_ += entries_.back().bytes;
    }
    // Lets go of copies not drawn for a while.
    void Age(uint32_t frame) {
        for (auto it = entries_.begin(); it != entries_.end();)
            if (frame - it->lastUsed > kCopyIdleFrames)
                it = Drop(it);
            else
                ++it;
    }
    void Clear() {
        for (Entry& e : entries_) SDL_FreeSurface(e.surface);
        entries_.clear();
        bytes_ = 0;
    }
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        Key key;
        SDL_Surface* surface;
        size_t bytes;
        uint32_t lastUsed;
    };
    std::vector<Entry>::iterator Drop(std::vector<Entry>::iterator it) {
        SDL_FreeSurface(it->surface);
        bytes_ -= it->bytes;
        return entries_.erase(it);
    }
    std::vector<Entry> entries_;
    size_t bytes_ = 0;
};

// A rectangle of one colour blended over 32-bit pixels, as SDL's software renderer blends it: the
// colour weighted by its alpha, the target by the rest, each rounded down. Window pixels have no
// alpha and keep 0 there. An opaque colour is the same as writing it, so it is written.
void BlendFill(SDL_Surface* s, SDL_Rect r, SDL_Color c) {
    if (!SDL_IntersectRect(&r, &s->clip_rect, &r)) return;
    const unsigned a = c.a, inva = 255 - a;
    const unsigned cr = c.r * a / 255, cg = c.g * a / 255, cb = c.b * a / 255;
    const bool alpha = s->format->Amask != 0;
    const unsigned ca = alpha ? a : 0, inva_a = alpha ? inva : 0;
    if (a == 255) {
        SDL_FillRect(s, &r, Uint32(ca) << 24 | cr << 16 | cg << 8 | cb);
        return;
    }
#if defined(__SSE2__)
    // Four pixels at a time on 16-bit lanes: inva * d <= 255 * 255, and x / 255 for x <= 65534 is
    // exactly (x + 1 + (x >> 8)) >> 8, so every lane gives what the division gives.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i weight = _mm_set_epi16(short(inva_a), short(inva), short(inva), short(inva), short(inva_a),
                                         short(inva), short(inva), short(inva));
    const __m128i colour = _mm_set_epi16(short(ca), short(cr), short(cg), short(cb), short(ca), short(cr), short(cg),
                                         short(cb));
    auto blend = [&](__m128i d) {
        const __m128i x = _mm_mullo_epi16(d, weight);
        return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8), colour);
    };
#endif
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + r.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 4 <= r.w; x += 4, p += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i lo = blend(_mm_unpacklo_epi8(d, zero)), hi = blend(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < r.w; ++x, ++p) {
            const uint32_t d = *p;
            const unsigned dr = inva * ((d >> 16) & 255) / 255 + cr, dg = inva * ((d >> 8) & 255) / 255 + cg;
            const unsigned db = inva * (d & 255) / 255 + cb;
            const unsigned da = inva_a * (d >> 24) / 255 + ca;
            *p = da << 24 | dr << 16 | dg << 8 | db;
        }
    }
}

// Mirrors a surface's pixels in place (left-right, top-bottom or both).
void Mirror(SDL_Surface* s, int flip) {
    auto* px = static_cast<uint8_t*>(s->pixels);
    const int w = s->w, h = s->h, pitch = s->pitch;
    if (flip & SDL_FLIP_VERTICAL) {
        std::vector<uint8_t> row(size_t(w) * 4);
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* a = px + y * pitch;
            uint8_t* b = px + (h - 1 - y) * pitch;
            std::memcpy(row.data(), a, row.size());
            std::memcpy(a, b, row.size());
            std::memcpy(b, row.data(), row.size());
        }
    }
    if (flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < h; ++y) {
            auto* r = reinterpret_cast<uint32_t*>(px + y * pitch);
            std::reverse(r, r + w);
        }
}

class SoftwareRenderer final : public Renderer {
public:
    // Into the window's own surface, or into `owned` (offscreen).
    SoftwareRenderer(SDL_Window* window, SDL_Surface* owned) : window_(window), owned_(owned) { AddLiveRenderer(this); }
    ~SoftwareRenderer() override {
        RemoveLiveRenderer(this);
        copies_.Clear();
        if (owned_) SDL_FreeSurface(owned_);
        if (shadow_) SDL_FreeSurface(shadow_);
    }

    int Width() const override {
        SDL_Surface* s = Target();
        return s ? s->w : 0;
    }
    int Height() const override {
        SDL_Surface* s = Target();
        return s ? s->h : 0;
    }

    void Clear(Color color) override {
        drawCount_ = 0;
        ++frame_;
        if (gathering_) {
            // Within a gathered frame: what was gathered so far is gone, drawn over `color`.
            commands_.clear();
            meshVertices_.clear();
            meshIndices_.clear();
            if (!(color == background_)) redrawAll_ = true;
            background_ = color;
            return;
        }
        // Drawn outside a gathered frame: the next one cannot build on what the target holds.
        redrawAll_ = true;
        if (SDL_Surface* s = Target()) {
            const SDL_Color c = ToSdl(color);
            SDL_SetClipRect(s, nullptr);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        }
    }

    void BeginFrame(Color background) override {
        SDL_Surface* s = Target();
        if (!s) {
            RV_LOG_WARN("RENDER", "the window has no surface to draw into: %s", SDL_GetError());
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
    long CopiesMade() const override { return lastCopiesMade_; }

    // Sends what changed since the last present to the window.
    void Present();

    bool ReadPixels(std::vector<uint8_t>& rgba) override {
        SDL_Surface* s = Target();
        if (!s) return false;
        rgba.resize(size_t(s->w) * size_t(s->h) * 4);
        if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                              s->w * 4) != 0) {
            RV_LOG_WARN("RENDER", "cannot read the frame's pixels: %s", SDL_GetError());
            return false;
        }
        return true;
    }

    bool SavePng(const std::string& path) override { return SavePngOf(*this, path); }

    void DrawQuad(const Texture* texture, Rect src, const Vec2* c, Color tint) override {
        if (tint.a <= 0) return;
        if (texture && (src.w <= 0 || src.h <= 0)) src = {0, 0, float(texture->width()), float(texture->height())};
        Upright up;
        const bool upright = PlanUpright(texture, src, c, tint, up);
        Vec2 turned[4];
        if (!upright && texture) {
            SnapTurn(c, turned);
            c = turned;
        }
        // Nothing to draw: no whole pixel covered, or a tint too faint to show in 8 bits.
        if (upright && (up.d.w <= 0 || up.d.h <= 0 || up.color.a == 0)) return;
        ++drawCount_;
        Command cmd;
        cmd.texture = texture;
        cmd.src = src;
        cmd.tint = tint;
        for (int i = 0; i < 4; ++i) cmd.corners[i] = c[i];
        cmd.upright = upright;
        cmd.plan = up;
        if (!gathering_) {
            redrawAll_ = true;  // drawn outside a gathered frame
            clipNow_ = ClipBoxOf(CurrentClip());
            QuadNow(cmd);
            return;
        }
        DrawKey& k = Gather(cmd, kQuadCall);
        if (upright) {
            // What lands on the target: a quad that moves by less than a pixel lands the same.
            const float v[13] = {float(up.s.x),    float(up.s.y),     float(up.s.w),     float(up.s.h),
                                 float(up.d.x),    float(up.d.y),     float(up.d.w),     float(up.d.h),
                                 float(up.flip),   float(up.color.r), float(up.color.g), float(up.color.b),
                                 float(up.color.a)};
            std::copy(std::begin(v), std::end(v), k.values);
            k.values[13] = texture ? 1.0f : 0.0f;
            commands_.back().record.bounds = Intersect(BoxOf(up.d), k.clip);
            commands_.back().record.clipSensitive = texture && !texture->smooth && Resized(up);
        } else {
            const float v[16] = {src.x,  src.y,  src.w,  src.h,  c[0].x, c[0].y, c[1].x, c[1].y,
                                 c[2].x, c[2].y, c[3].x, c[3].y, tint.r, tint.g, tint.b, tint.a};
            std::copy(std::begin(v), std::end(v), k.values);
            commands_.back().record.bounds = Intersect(BoundsOf(c, 4), k.clip);
        }
    }

    void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override {
        if (vertexCount <= 0 || indexCount < 3) return;
        ++drawCount_;
        if (!gathering_) {
            redrawAll_ = true;
            clipNow_ = ClipBoxOf(CurrentClip());
            TrianglesNow(texture, vertices, vertexCount, indices, indexCount);
            return;
        }
        Command cmd;
        cmd.texture = texture;
        cmd.firstVertex = meshVertices_.size();
        cmd.vertexCount = vertexCount;
        cmd.firstIndex = meshIndices_.size();
        cmd.indexCount = indexCount;
        meshVertices_.insert(meshVertices_.end(), vertices, vertices + vertexCount);
        meshIndices_.insert(meshIndices_.end(), indices, indices + indexCount);
        DrawKey& k = Gather(cmd, kTrianglesCall);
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
        commands_.back().record.bounds = Intersect(b, k.clip);
    }

    void FillRect(Rect rect, Color color) override {
        if (color.a <= 0 || rect.w <= 0 || rect.h <= 0) return;
        const SDL_Color c = ToSdl(color);
        if (c.a == 0) return;
        ++drawCount_;
        // Whole pixels as SDL's software renderer takes them: truncated, at least one.
        const float top = float(Height()) - (rect.y + rect.h);
        const SDL_Rect r{int(rect.x), int(top), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
        Command cmd;
        cmd.plan.d = r;
        cmd.plan.color = c;
        if (!gathering_) {
            redrawAll_ = true;
            clipNow_ = ClipBoxOf(CurrentClip());
            FillNow(cmd.plan);
            return;
        }
        DrawKey& k = Gather(cmd, kFillCall);
        const float v[8] = {float(r.x), float(r.y), float(r.w), float(r.h),
                            float(c.r), float(c.g), float(c.b), float(c.a)};
        std::copy(std::begin(v), std::end(v), k.values);
        commands_.back().record.bounds = Intersect(BoxOf(r), k.clip);
    }

protected:
    void ApplyClip(const Rect*) override {}  // every call takes the clip in force with it

private:
    enum CallKind : uint8_t { kQuadCall = 1, kTrianglesCall, kFillCall };

    // A gathered call, with what it takes to draw it at the end of the frame.
    struct Command {
        DrawRecord record;
        std::shared_ptr<const Texture> keep;  // holds the texture until the frame is drawn
        const Texture* texture = nullptr;
        Rect src;
        Vec2 corners[4];
        Color tint;
        bool upright = false;
        Upright plan;
        size_t firstVertex = 0, firstIndex = 0;
        int vertexCount = 0, indexCount = 0;
    };

    // What is drawn into: the offscreen surface, the window's own surface, or (where the window's
    // pixels are not 32-bit XRGB) a surface of that size sent to the window when presented.
    SDL_Surface* Target() const {
        if (owned_) return owned_;
        SDL_Surface* w = window_ ? SDL_GetWindowSurface(window_) : nullptr;
        if (!w || w->format->format == SDL_PIXELFORMAT_ARGB8888 || w->format->format == SDL_PIXELFORMAT_RGB888)
            return w;
        if (!shadow_ || shadow_->w != w->w || shadow_->h != w->h) {
            if (shadow_) SDL_FreeSurface(shadow_);
            shadow_ = SDL_CreateRGBSurfaceWithFormat(0, w->w, w->h, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        return shadow_;
    }

    DrawKey& Gather(Command& cmd, CallKind kind) {
        if (cmd.texture) cmd.keep = cmd.texture->weak_from_this().lock();
        DrawKey& k = cmd.record.key;
        k.kind = kind;
        k.content = cmd.texture ? cmd.texture->contentId() : 0;
        k.smooth = cmd.texture && cmd.texture->smooth;
        k.clip = ClipBoxOf(CurrentClip());
        commands_.push_back(std::move(cmd));
        return commands_.back().record.key;
    }

    static bool Resized(const Upright& u) { return u.s.w != u.d.w || u.s.h != u.d.h; }
    static PixelBox BoxOf(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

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

    // A turned image's angle in steps that move its farthest corner by a pixel, about its centre:
    // upright images land on whole pixels, and a turned one turns by whole pixels at its edge, so a
    // slowly rocking button is the same picture for several frames (drawn once, not again) and
    // comes out at most half a pixel from where it was asked to be.
    // The pose is rebuilt from its parts, each rounded (the centre and the sides to 1/256 of a
    // pixel, below anything visible), so two frames that ask for nearly the same pose get exactly
    // the same corners.
    static void SnapTurn(const Vec2 c[4], Vec2 out[4]) {
        const Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
        const float reach = std::max((e1 + e2).Length(), (e1 - e2).Length()) * 0.5f;
        for (int i = 0; i < 4; ++i) out[i] = c[i];
        if (reach < 1) return;
        auto fine = [](float v) { return std::round(v * 256.0f) / 256.0f; };
        const Vec2 mid{fine((c[0].x + c[2].x) * 0.5f), fine((c[0].y + c[2].y) * 0.5f)};
        const float angle = std::atan2(e1.y, e1.x), step = 1.0f / fine(reach);
        // The sides in the quad's own frame: the first along x, the second wherever a skew puts it.
        const float ca = std::cos(angle), sa = std::sin(angle);
        const Vec2 a{fine(e1.Length()), 0}, b{fine(e2.x * ca + e2.y * sa), fine(e2.y * ca - e2.x * sa)};
        const float snapped = std::round(angle / step) * step;
        const float cs = std::cos(snapped), sn = std::sin(snapped);
        auto place = [&](Vec2 v) { return Vec2{mid.x + v.x * cs - v.y * sn, mid.y + v.x * sn + v.y * cs}; };
        const Vec2 h1 = a * 0.5f, h2 = b * 0.5f;
        out[0] = place(Vec2{0, 0} - h1 - h2);
        out[1] = place(h1 - h2);
        out[2] = place(h1 + h2);
        out[3] = place(h2 - h1);
    }

    // Whether the quad is upright and, if so, where it lands: whole pixels from rounded edges, so
    // sprites laid side by side leave no gap.
    bool PlanUpright(const Texture* texture, Rect src, const Vec2 c[4], Color tint, Upright& up) const {
        constexpr float e = 0.01f;
        const bool aligned = std::fabs(c[0].y - c[1].y) < e && std::fabs(c[3].y - c[2].y) < e &&
                             std::fabs(c[0].x - c[3].x) < e && std::fabs(c[1].x - c[2].x) < e;
        if (!aligned) return false;
        const float H = float(Height());
        const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
        const float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
        const float ex0 = std::round(x0), ey0 = std::round(H - y1);
        const float ex1 = std::round(x1), ey1 = std::round(H - y0);
        up.color = ToSdl(tint);
        if (!texture) {
            // A plain colour lands as SDL's software renderer fills: edges cut to whole pixels.
            up.d = {int(x0), int(H - y1), std::max(int(x1 - x0), 1), std::max(int(y1 - y0), 1)};
            return true;
        }
        up.d = {int(ex0), int(ey0), int(ex1 - ex0), int(ey1 - ey0)};
        const int th = texture->height();
        up.s = {int(std::lround(src.x)), int(std::lround(th - (src.y + src.h))), int(std::lround(src.w)),
                int(std::lround(src.h))};
        up.flip = SDL_FLIP_NONE;
        if (c[1].x < c[0].x) up.flip |= SDL_FLIP_HORIZONTAL;
        if (c[3].y < c[0].y) up.flip |= SDL_FLIP_VERTICAL;
        up.opaque = up.color.a == 255 && texture->Opaque();
        return true;
    }

    void SetClip(SDL_Surface* s, const PixelBox& box) {
        SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
        SDL_SetClipRect(s, &r);
    }

    // Colour and alpha modulation, and blending only where something can show through.
    static void Tint(SDL_Surface* s, const Upright& up) {
        SDL_SetSurfaceColorMod(s, up.color.r, up.color.g, up.color.b);
        SDL_SetSurfaceAlphaMod(s, up.color.a);
        SDL_SetSurfaceBlendMode(s, up.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }

    void QuadNow(const Command& cmd) {
        SDL_Surface* target = Target();
        if (!target) return;
        SetClip(target, clipNow_);
        if (cmd.upright) {
            if (!cmd.texture) {
                FillNow(cmd.plan);
                return;
            }
            if (CopyUpright(*cmd.texture, cmd.plan, target)) return;
        }
        PixelTarget pt{static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h};
        if (!cmd.texture) {
            // A turned plain colour: two triangles of the tint.
            const float H = float(target->h);
            SoftVertex v[4];
            for (int i = 0; i < 4; ++i) v[i] = {{cmd.corners[i].x, H - cmd.corners[i].y}, cmd.tint, {}};
            static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
            BlitTriangles(pt, clipNow_, nullptr, v, 4, kQuad, 6, false);
            return;
        }
        Vec2 down[4];
        for (int i = 0; i < 4; ++i) down[i] = {cmd.corners[i].x, float(target->h) - cmd.corners[i].y};
        BlitQuad(pt, clipNow_, *cmd.texture, cmd.src, down, cmd.tint, cmd.texture->smooth);
    }

    // A see-through image laid 1:1 with no tint (most of what a frame draws) blends in our own loop,
    // which writes SDL's bytes; false when it is not that case or the surfaces are not ones it reads.
    static bool BlendedAsItIs(SDL_Surface* s, const SDL_Rect* sr, SDL_Surface* target, const SDL_Rect& d,
                              const Upright& up) {
        const SDL_Color& c = up.color;
        return !up.opaque && (c.r & c.g & c.b & c.a) == 255 && BlendBlit(s, sr, target, &d);
    }

    // An upright copy as SDL's software renderer makes it; false when it cannot be made so.
    bool CopyUpright(const Texture& t, const Upright& up, SDL_Surface* target) {
        SDL_Surface* view = t.SurfaceView();
        if (!view) return false;
        SDL_Rect d = up.d;
        if (up.flip == SDL_FLIP_NONE && !Resized(up)) {
            SDL_Rect s = up.s;
            if (BlendedAsItIs(view, &s, target, d, up)) return true;
            Tint(view, up);
            SDL_BlitSurface(view, &s, target, &d);
            return true;
        }
        if (up.flip == SDL_FLIP_NONE && !t.smooth) {
            // Nearest sampling straight from the texture (its pixels depend on the clip).
            Tint(view, up);
            SDL_Rect s = up.s;
            SDL_BlitScaled(view, &s, target, &d);
            return true;
        }
        // Resized or mirrored: through a copy at the drawn size, made once.
        const bool bake = up.flip != SDL_FLIP_NONE && up.opaque && (up.color.r & up.color.g & up.color.b) != 255;
        bool temporary = false;
        SDL_Surface* copy = CopyOf(t, view, up, bake, temporary);
        if (!copy) return false;
        if (up.flip != SDL_FLIP_NONE && up.opaque) {
            // SDL copies a mirrored opaque image as it is (its colour baked in).
            SDL_SetSurfaceColorMod(copy, 255, 255, 255);
            SDL_SetSurfaceAlphaMod(copy, 255);
            SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_NONE);
        } else if (BlendedAsItIs(copy, nullptr, target, d, up)) {
            if (temporary) SDL_FreeSurface(copy);
            return true;
        } else {
            Tint(copy, up);
        }
        SDL_BlitSurface(copy, nullptr, target, &d);
        if (temporary) SDL_FreeSurface(copy);
        return true;
    }

    // The texels `up.s` of `t` at `up.d`'s size, mirrored as `up.flip` says (and with the tint's
    // colour in it when `bake`), from the cache or made now. Null when it cannot be made. A size
    // seen for the first time (a button pulsing through sizes) is made for this draw only
    // (`temporary`: the caller frees it); drawn at it again in the next frames, it is kept.
    SDL_Surface* CopyOf(const Texture& t, SDL_Surface* view, const Upright& up, bool bake, bool& temporary) {
        CopyCache::Key key;
        key.content = t.contentId();
        key.s = up.s;
        key.w = up.d.w;
        key.h = up.d.h;
        key.flip = up.flip;
        if (bake) key.modulate = uint32_t(up.color.r) << 24 | uint32_t(up.color.g) << 16 | uint32_t(up.color.b) << 8;
        if (SDL_Surface* found = copies_.Find(key, frame_)) return found;
        if (key.w > kMaxCopySide || key.h > kMaxCopySide) return nullptr;
        temporary = !seen_.Seen(key, frame_);
        // Kept only where it fits beside what the last frames drew; otherwise made for this draw.
        const size_t budget = std::max(kMinCopyBytes,
                                       size_t(std::max(0, lastWidth_)) * size_t(std::max(0, lastHeight_)) * 4);
        if (!temporary &&
            !copies_.MakeRoom(size_t(key.w) * size_t(key.h) * 4, frame_, budget, kInUseCopyScreens * budget))
            temporary = true;
        SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!copy) return nullptr;
        ++lastCopiesMade_;
        SDL_SetSurfaceColorMod(view, 255, 255, 255);
        SDL_SetSurfaceAlphaMod(view, 255);
        SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
        SDL_Rect s = up.s;
        int ok = 0;
        if (!Resized(up))
            ok = SDL_BlitSurface(view, &s, copy, nullptr);
        else if (t.smooth)
            ok = SDL_SoftStretchLinear(view, &s, copy, nullptr);
        else
            ok = SDL_BlitScaled(view, &s, copy, nullptr);
        if (ok == 0 && bake) {
            // The colour is laid on before the mirroring, as an opaque copy through SDL's blitter.
            SDL_Surface* tinted = SDL_CreateRGBSurfaceWithFormat(0, key.w, key.h, 32, SDL_PIXELFORMAT_ARGB8888);
            ok = tinted ? 0 : -1;
            if (tinted) {
                SDL_SetSurfaceColorMod(copy, up.color.r, up.color.g, up.color.b);
                SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_NONE);
                ok = SDL_BlitSurface(copy, nullptr, tinted, nullptr);
                SDL_FreeSurface(copy);
                copy = tinted;
            }
        }
        if (ok != 0) {
            RV_LOG_WARN("RENDER", "cannot make a %dx%d copy of an image: %s", key.w, key.h, SDL_GetError());
            SDL_FreeSurface(copy);
            return nullptr;
        }
        if (up.flip != SDL_FLIP_NONE) Mirror(copy, up.flip);
        if (!temporary) copies_.Add(key, copy, frame_);
        return copy;
    }

    void FillNow(const Upright& up) {
        SDL_Surface* target = Target();
        if (!target) return;
        SetClip(target, clipNow_);
        BlendFill(target, up.d, up.color);
    }

    void TrianglesNow(const Texture* t, const Vertex* vertices, int n, const int* indices, int ni) {
        SDL_Surface* target = Target();
        if (!target) return;
        PixelTarget pt{static_cast<uint32_t*>(target->pixels), target->pitch / 4, target->w, target->h};
        soft_.resize(size_t(n));
        const float tw = t ? float(t->width()) : 0, th = t ? float(t->height()) : 0;
        for (int i = 0; i < n; ++i) {
            const Vertex& in = vertices[i];
            soft_[size_t(i)] = {{in.position.x, float(target->h) - in.position.y},
                                in.color,
                                {in.uv.x * tw, (1.0f - in.uv.y) * th}};
        }
        BlitTriangles(pt, clipNow_, t, soft_.data(), n, indices, ni, t ? t->smooth : false);
    }

    SDL_Window* window_;
    SDL_Surface* owned_;
    mutable SDL_Surface* shadow_ = nullptr;
    uint32_t frame_ = 0;
    PixelBox clipNow_{0, 0, 1 << 30, 1 << 30};  // the clip of what is drawn now (rows from the top)
    // The frame being gathered, and the one before it (its calls' keys and boxes).
    bool gathering_ = false;
    std::vector<Command> commands_;
    std::vector<Vertex> meshVertices_;
    std::vector<int> meshIndices_;
    std::vector<DrawRecord> lastFrame_;
    bool redrawAll_ = true;
    SDL_Surface* lastSurface_ = nullptr;
    int lastWidth_ = 0, lastHeight_ = 0;
    Color background_;
    long lastDrawn_ = 0;
    long lastCopiesMade_ = 0;
    // What changed since the last present.
    std::vector<PixelBox> pendingBoxes_;
    bool pendingWhole_ = false;
    std::vector<SoftVertex> soft_;
    CopyCache copies_;
    CopyCache::Recent seen_;
};

void SoftwareRenderer::EndFrame() {
    if (!gathering_) return;
    gathering_ = false;
    SDL_Surface* target = Target();
    if (!target || target != lastSurface_) {
        // The surface went away while the frame was gathered (a resize): the next frame is drawn whole.
        redrawAll_ = true;
        commands_.clear();
        return;
    }
    const int W = lastWidth_, H = lastHeight_;
    const PixelBox whole{0, 0, W, H};
    std::vector<DrawRecord> records;
    records.reserve(commands_.size());
    for (const Command& c : commands_) records.push_back(c.record);
    std::vector<PixelBox> boxes = redrawAll_ ? std::vector<PixelBox>{whole} : ChangedBoxes(lastFrame_, records, W, H);
    const bool drawWhole = boxes.size() == 1 && boxes[0] == whole;
    redrawAll_ = false;
    lastDrawn_ = 0;
    lastCopiesMade_ = 0;
    const SDL_Color bg = ToSdl(background_);
    const Uint32 background = SDL_MapRGBA(target->format, bg.r, bg.g, bg.b, bg.a);
    for (const PixelBox& box : boxes) {
        lastDrawn_ += Area(box);
        // The background under the box, then every call that reaches into it, in order, clipped to it.
        SetClip(target, box);
        const SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        SDL_FillRect(target, &r, background);
        for (const Command& c : commands_) {
            clipNow_ = Intersect(c.record.key.clip, box);
            if (Empty(clipNow_) || Empty(Intersect(c.record.bounds, clipNow_))) continue;
            switch (c.record.key.kind) {
                case kQuadCall: QuadNow(c); break;
                case kTrianglesCall:
                    TrianglesNow(c.texture, &meshVertices_[c.firstVertex], c.vertexCount, &meshIndices_[c.firstIndex],
                                 c.indexCount);
                    break;
                case kFillCall: FillNow(c.plan); break;
                default: break;
            }
        }
    }
    SDL_SetClipRect(target, nullptr);
    clipNow_ = whole;
    if (drawWhole)
        pendingWhole_ = true;
    else if (!pendingWhole_)
        pendingBoxes_.insert(pendingBoxes_.end(), boxes.begin(), boxes.end());
    lastFrame_ = std::move(records);
    commands_.clear();  // lets go of the textures the frame held
    copies_.Age(frame_);
}

void SoftwareRenderer::Present() {
    if (window_ && shadow_ && (pendingWhole_ || !pendingBoxes_.empty()))
        if (SDL_Surface* w = SDL_GetWindowSurface(window_)) {
            SDL_SetSurfaceBlendMode(shadow_, SDL_BLENDMODE_NONE);
            if (pendingWhole_) SDL_BlitSurface(shadow_, nullptr, w, nullptr);
            for (const PixelBox& b : pendingWhole_ ? std::vector<PixelBox>{} : pendingBoxes_) {
                SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}, d = r;
                SDL_BlitSurface(shadow_, &r, w, &d);
            }
        }
    if (window_) {
        if (pendingWhole_) {
            SDL_UpdateWindowSurface(window_);
        } else if (!pendingBoxes_.empty()) {
            // Only what changed goes to the screen.
            std::vector<SDL_Rect> rects;
            rects.reserve(pendingBoxes_.size());
            for (const PixelBox& b : pendingBoxes_) rects.push_back({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
        }
    }
    pendingBoxes_.clear();
    pendingWhole_ = false;
}
}  // namespace

std::unique_ptr<Renderer> MakeWindowSoftwareRenderer(SDL_Window* window) {
    if (!window || !SDL_GetWindowSurface(window)) {
        RV_LOG_ERROR("RENDER", "the window has no surface to draw into: %s", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SoftwareRenderer>(window, nullptr);
}

std::unique_ptr<Renderer> MakeOffscreenRenderer(int width, int height, bool alpha) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                          alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        RV_LOG_ERROR("RENDER", "cannot make a %dx%d offscreen surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SoftwareRenderer>(nullptr, surface);
}

bool PresentSoftwareFrame(Renderer& r) {
    auto* s = dynamic_cast<SoftwareRenderer*>(&r);
    if (s) s->Present();
    return s != nullptr;
}

}  // namespace rv
