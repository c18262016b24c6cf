#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace rv {
namespace {
// Reads no platform events and draws nothing, except the last frame when a screenshot is wanted:
// then a software renderer into memory draws it (no video subsystem, no display, no OpenGL).
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(const RunOptions& o)
        : width_(o.windowWidth), height_(o.windowHeight), wantShot_(!o.screenshot.empty()) {
        Screen::SetSize(width_, height_);
    }
    bool PollEvents(World&) override { return true; }
    void Draw(World& world, bool lastFrame) override {
        drawn_ = false;
        if (lastFrame && wantShot_) DrawOffscreen(world);
    }
    void Present() override {}
    bool SaveScreenshot(World& world, const std::string& path) override {
        if (!drawn_) DrawOffscreen(world);  // the loop ended early (quit): draw the state it ended in
        if (!renderer_) return false;
        const bool ok = renderer_->SavePng(path);
        if (ok) RV_LOG_INFO("PLATFORM", "screenshot %s (%dx%d)", path.c_str(), renderer_->Width(), renderer_->Height());
        return ok;
    }

private:
    void DrawOffscreen(World& world) {
        if (!renderer_) renderer_ = MakeOffscreenRenderer(width_, height_);
        if (!renderer_) return;
        DrawFrame(*renderer_, world);
        drawn_ = true;
    }
    int width_, height_;
    bool wantShot_;
    bool drawn_ = false;
    std::unique_ptr<Renderer> renderer_;
};
}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const RunOptions& options) {
    return std::make_unique<HeadlessBackend>(options);
}

std::unique_ptr<Backend> MakeBackend(const RunOptions& options) {
    if (options.headless) return MakeHeadlessBackend(options);
    return MakeWindowBackend(options);
}

}  // namespace rv
