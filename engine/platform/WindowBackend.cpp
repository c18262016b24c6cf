// The windowed backend: an SDL window and renderer, and SDL's events turned into Input.
#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"

namespace rv {
namespace {

Key KeyOf(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Back;  // the phone's back button
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_M: return Key::M;
        default: return Key::None;
    }
}

PadButton PadOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        default: return PadButton::None;
    }
}

// Which renderer to ask SDL for. Without a GPU (Xvfb in CI, a container) the accelerated renderer is
// OpenGL on a software rasterizer: tens of megabytes of libraries and, measured on a 1280x720 frame
// of 60 sprites, about five cores busy for 3.5 ms, where SDL's own software renderer takes one core
// for about 5 ms. On Linux a GPU shows as a device node; with none, the software renderer is chosen.
// In a browser the same holds for WebGL drawn by a software rasterizer (a headless browser, a
// blocked GPU): measured in headless Chromium on the 1280x720 menu, WebGL gave 15 to 20 frames a
// second and the software renderer, its frame put on the canvas as one image, about 40.
// ROVANTA_RENDERER=software|accelerated overrides the guess, SDL_RENDER_DRIVER overrides both, and
// --renderer (`choice`) overrides all three.
bool PreferSoftwareRenderer(RendererChoice choice) {
    if (choice == RendererChoice::Software) return true;
    if (choice == RendererChoice::Accelerated) return false;
    if (const char* forced = std::getenv("SDL_RENDER_DRIVER"); forced && *forced) return false;
    if (const char* r = std::getenv("ROVANTA_RENDERER"); choice == RendererChoice::Unset && r && *r)
        return std::strcmp(r, "software") == 0;
#if defined(__EMSCRIPTEN__)
    return EM_ASM_INT({
               try {
                   var gl = document.createElement('canvas').getContext('webgl');
                   if (!gl) return 1;
                   var info = gl.getExtension('WEBGL_debug_renderer_info');
                   var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
                   var lose = gl.getExtension('WEBGL_lose_context');
                   if (lose) lose.loseContext();
                   return new RegExp("swiftshader|llvmpipe|softpipe|software", "i").test(name) ? 1 : 0;
               } catch (e) {
                   return 1;
               }
           }) != 0;
#elif defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    const bool gpu = std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
    return !gpu;
#else
    return false;
#endif
}

class WindowBackend final : public Backend {
    // The window's own icon, for the window lists and task bars that do not take it from the menu
    // entry. A missing or unreadable file leaves SDL's default and one log line.
    void SetIcon(const std::string& asset) {
        std::string file;
        if (asset.empty() || !paths::ResolveAsset(asset + ".png", file)) return;
        SDL_Surface* icon = IMG_Load(file.c_str());
        if (!icon) {
            RV_LOG_WARN("PLATFORM", "cannot read the window icon %s: %s", file.c_str(), IMG_GetError());
            return;
        }
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

public:
    bool Open(const RunOptions& o) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");        // the mouse is not a finger unless asked
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // back arrives as a key
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
        // On X11, SDL opens an input method for typed text, which reads the locale's whole table of
        // compose sequences (thousands of lines, about 10 ms before the first frame). The game takes
        // no typed text, so unless the player names a table of their own it is given an empty one.
        const bool emptyCompose = std::getenv("XCOMPOSEFILE") == nullptr;
        if (emptyCompose) setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
        const int started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
#if defined(__linux__) && !defined(__ANDROID__)
        if (emptyCompose) unsetenv("XCOMPOSEFILE");
#endif
        if (started != 0) {
            RV_LOG_ERROR("PLATFORM", "cannot start video: %s", SDL_GetError());
            return false;
        }
        const bool software = PreferSoftwareRenderer(o.renderer);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
        // The software renderer's frame goes to the canvas at one pixel a point: on a high-DPI canvas
        // it would fill only a corner.
        if (software) flags &= ~Uint32(SDL_WINDOW_ALLOW_HIGHDPI);
#endif
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                                   o.windowHeight, flags);
        if (!window_) {
            RV_LOG_ERROR("PLATFORM", "cannot open a %dx%d window: %s", o.windowWidth, o.windowHeight, SDL_GetError());
            return false;
        }
        SetIcon(o.icon);
        const char* name = "software";
        if (!software)
            if (SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED)) {
                SDL_RendererInfo info{};
                SDL_GetRendererInfo(r, &info);
                name = info.name;
                renderer_ = MakeSdlRenderer(r, true);
            }
        if (!renderer_) {
            // The software renderer draws into the window's own surface; left to itself SDL would back
            // that surface with a GL texture, loading the whole GL stack (about 100 ms at start-up under
            // Xvfb) for nothing. The native framebuffer (shared memory on X11) serves it directly.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_ = MakeWindowSoftwareRenderer(window_);
        }
        if (!renderer_) {
            RV_LOG_ERROR("PLATFORM", "cannot make a renderer: %s", SDL_GetError());
            return false;
        }
        UpdateSize();
        RV_LOG_INFO("PLATFORM", "window %dx%d (drawable %dx%d), video %s, renderer %s", o.windowWidth, o.windowHeight,
                    Screen::Width(), Screen::Height(), SDL_GetCurrentVideoDriver(), name);
        return true;
    }

    ~WindowBackend() override {
        for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
        renderer_.reset();
        if (window_) SDL_DestroyWindow(window_);
        // Video stays initialized until the process ends: quitting it unloads SDL's X11 libraries,
        // and the small leaks of those libraries then show in the leak checker as unknown code that
        // cannot be told apart from ours. The window itself is gone at this point.
    }

    bool PollEvents(World& world) override {
        SDL_Event e;
        bool running = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_KEYDOWN: {
                    if (e.key.repeat) break;
                    const Key k = KeyOf(e.key.keysym.scancode);
                    if (k == Key::F11) ToggleFullscreen();
                    Input::KeyDown(k);
                    break;
                }
                case SDL_KEYUP: Input::KeyUp(KeyOf(e.key.keysym.scancode)); break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a finger, handled as one
                    const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                                  : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                  : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                         : -1;
                    if (b >= 0)
                        Input::MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, WindowToPixels(e.button.x, e.button.y));
                    break;
                }
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID) Input::MouseMove(WindowToPixels(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEWHEEL: {
                    if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                    const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                    Input::MouseWheel({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
                    break;
                }
                case SDL_FINGERDOWN:
                    Input::FingerDown(FingerSlot(e.tfinger.fingerId, true), FingerToPixels(e.tfinger));
                    break;
                case SDL_FINGERMOTION: {
                    const int id = FingerSlot(e.tfinger.fingerId, false);
                    if (id >= 0) Input::FingerMove(id, FingerToPixels(e.tfinger));
                    break;
                }
                case SDL_FINGERUP: {
                    const int id = FingerSlot(e.tfinger.fingerId, false);
                    if (id >= 0) Input::FingerUp(id, FingerToPixels(e.tfinger));
                    ReleaseFinger(e.tfinger.fingerId);
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                        pads_.push_back(c);
                        RV_LOG_INFO("PLATFORM", "gamepad connected: %s", SDL_GameControllerName(c));
                    }
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    for (size_t i = 0; i < pads_.size(); ++i)
                        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == e.cdevice.which) {
                            SDL_GameControllerClose(pads_[i]);
                            pads_.erase(pads_.begin() + long(i));
                            break;
                        }
                    break;
                case SDL_CONTROLLERBUTTONDOWN: Input::PadDown(PadOf(e.cbutton.button)); break;
                case SDL_CONTROLLERBUTTONUP: Input::PadUp(PadOf(e.cbutton.button)); break;
                case SDL_WINDOWEVENT: OnWindowEvent(world, e.window.event); break;
                case SDL_APP_WILLENTERBACKGROUND: SetPaused(world, true, focused_); break;
                case SDL_APP_DIDENTERFOREGROUND: SetPaused(world, false, focused_); break;
                case SDL_RENDER_DEVICE_RESET:
                case SDL_RENDER_TARGETS_RESET:
                    if (renderer_) InvalidateGpuCopies(*renderer_);
                    break;
                default: break;
            }
        }
        return running;
    }

    void Draw(World& world, bool) override {
        if (minimized_ || !renderer_) return;
        DrawFrame(*renderer_, world);
    }

    void Present() override {
        if (!minimized_ && renderer_) PresentFrame(*renderer_);
    }

    bool SaveScreenshot(World& world, const std::string& path) override {
        if (!renderer_) return false;
        // What was presented cannot be read back on every renderer: draw the frame again and read
        // it before it is presented.
        DrawFrame(*renderer_, world);
        const bool ok = renderer_->SavePng(path);
        if (ok) RV_LOG_INFO("PLATFORM", "screenshot %s (%dx%d)", path.c_str(), renderer_->Width(), renderer_->Height());
        return ok;
    }

private:
    void UpdateSize() {
        if (renderer_) renderer_->RedrawAll();
        int ww = 0, wh = 0;
        const int dw = renderer_ ? renderer_->Width() : 0, dh = renderer_ ? renderer_->Height() : 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        Screen::SetSize(dw, dh);
        RV_LOG_DEBUG("PLATFORM", "drawable %dx%d, window %dx%d", dw, dh, ww, wh);
        // Mouse positions come in window points; on a high-DPI screen a point is several pixels.
        scaleX_ = ww > 0 ? float(dw) / float(ww) : 1;
        scaleY_ = wh > 0 ? float(dh) / float(wh) : 1;
    }

    Vec2 WindowToPixels(int x, int y) const {
        return {(float(x) + 0.5f) * scaleX_, float(Screen::Height()) - (float(y) + 0.5f) * scaleY_};
    }
    static Vec2 FingerToPixels(const SDL_TouchFingerEvent& f) {
        return {f.x * float(Screen::Width()), (1.0f - f.y) * float(Screen::Height())};
    }

    // SDL's finger ids are large numbers; the game sees small ones, the lowest free for a new finger.
    int FingerSlot(SDL_FingerID id, bool create) {
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (fingers_[i].used && fingers_[i].sdl == id) return int(i);
        if (!create) return -1;
        for (size_t i = 0; i < fingers_.size(); ++i)
            if (!fingers_[i].used) {
                fingers_[i] = {id, true};
                return int(i);
            }
        fingers_.push_back({id, true});
        return int(fingers_.size() - 1);
    }
    void ReleaseFinger(SDL_FingerID id) {
        for (auto& f : fingers_)
            if (f.used && f.sdl == id) f.used = false;
    }

    void ToggleFullscreen() {
        const bool on = !(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            RV_LOG_WARN("PLATFORM", "cannot switch fullscreen: %s", SDL_GetError());
            return;
        }
        Screen::SetFullscreenFlag(on);
        UpdateSize();
        RV_LOG_INFO("PLATFORM", "fullscreen %s (%dx%d)", on ? "on" : "off", Screen::Width(), Screen::Height());
    }

    void OnWindowEvent(World& world, Uint8 ev) {
        switch (ev) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
            // The window's pixels on the screen were lost (it was covered, or shown again): the next
            // frame is drawn and sent whole.
            case SDL_WINDOWEVENT_EXPOSED:
                if (renderer_) renderer_->RedrawAll();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                SetPaused(world, true, focused_);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN:
                minimized_ = false;
                UpdateSize();
                SetPaused(world, !focused_, focused_);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(world, true, false); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(world, minimized_, true); break;
            default: break;
        }
    }

    // The game hears of a pause once per change, however many window events say so.
    void SetPaused(World& world, bool paused, bool focused) {
        focused_ = focused;
        if (paused == paused_) return;
        paused_ = paused;
        RV_LOG_INFO("PLATFORM", "application %s", paused ? "paused" : "resumed");
        world.SetApplicationPaused(paused);
    }

    struct Finger {
        SDL_FingerID sdl;
        bool used;
    };
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<SDL_GameController*> pads_;
    std::vector<Finger> fingers_;
    float scaleX_ = 1, scaleY_ = 1;
    bool minimized_ = false, paused_ = false, focused_ = true;
};
}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(const RunOptions& options) {
    auto b = std::make_unique<WindowBackend>();
    if (!b->Open(options)) return nullptr;
    return b;
}

}  // namespace rv
