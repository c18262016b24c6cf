// The windowed backend on SDL's dummy video driver (no display needed): SDL events become Input,
// focus changes pause the game once per change, quit ends the loop, and frames can be read back.
// The headless backend never starts SDL video.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

struct PauseProbe : ComponentT<PauseProbe> {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class WindowBackendTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "runs on SDL's dummy video driver";
        RunOptions o;
        o.windowWidth = 400;
        o.windowHeight = 300;
        backend = MakeBackend(o);
        ASSERT_NE(backend, nullptr);
        probe = &world->CreateObject("probe").AddComponent<PauseProbe>();
    }
    void TearDown() override {
        backend.reset();
        Screen::SetSize(1280, 720);
        WorldTest::TearDown();
    }
    bool Poll() {
        Input::BeginFrame(1.0f / 60);
        return backend->PollEvents(*world);
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static SDL_Event Key(Uint32 type, SDL_Scancode sc, int repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.repeat = Uint8(repeat);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    static SDL_Event Window(Uint8 ev) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = ev;
        return e;
    }
    std::unique_ptr<Backend> backend;
    PauseProbe* probe = nullptr;
};

TEST_F(WindowBackendTest, KeysMouseFingersAndPads) {
    EXPECT_EQ(Screen::Width(), 400);
    EXPECT_EQ(Screen::Height(), 300);
    const struct {
        SDL_Scancode sc;
        rv::Key key;
    } keys[] = {{SDL_SCANCODE_UP, Key::Up},        {SDL_SCANCODE_DOWN, Key::Down},   {SDL_SCANCODE_W, Key::W},
                {SDL_SCANCODE_S, Key::S},          {SDL_SCANCODE_SPACE, Key::Space}, {SDL_SCANCODE_ESCAPE, Key::Escape},
                {SDL_SCANCODE_AC_BACK, Key::Back}, {SDL_SCANCODE_LEFT, Key::Left},   {SDL_SCANCODE_RIGHT, Key::Right}};
    for (const auto& k : keys) {
        Push(Key(SDL_KEYDOWN, k.sc));
        ASSERT_TRUE(Poll());
        EXPECT_TRUE(Input::GetKeyDown(k.key)) << SDL_GetScancodeName(k.sc);
        Push(Key(SDL_KEYDOWN, k.sc, 1));  // the key repeating while held is not a new press
        ASSERT_TRUE(Poll());
        EXPECT_FALSE(Input::GetKeyDown(k.key));
        EXPECT_TRUE(Input::GetKey(k.key));
        Push(Key(SDL_KEYUP, k.sc));
        ASSERT_TRUE(Poll());
        EXPECT_FALSE(Input::GetKey(k.key));
    }

    // The mouse in window coordinates (y down) arrives in pixels with y up.
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 100;
    m.button.y = 50;
    Push(m);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_NEAR(Input::MousePosition().x, 100.5f, 0.6f);
    EXPECT_NEAR(Input::MousePosition().y, 300 - 50.5f, 0.6f);
    m.button.which = SDL_TOUCH_MOUSEID;  // the mouse SDL makes up from a finger is not a second pointer
    m.type = SDL_MOUSEBUTTONUP;
    Push(m);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Input::GetMouseButton(0));

    // Fingers: normalized positions from the top-left become pixels from the bottom-left, and SDL's
    // large finger ids become small ones.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 987654321;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    Push(f);
    ASSERT_TRUE(Poll());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 100, 1e-3);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 225, 1e-3);
    f.type = SDL_FINGERUP;
    Push(f);
    ASSERT_TRUE(Poll());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Push(pad);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
}

TEST_F(WindowBackendTest, FocusAndMinimizePauseOncePerChangeAndQuitEndsTheLoop) {
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));  // still paused: no second call
    ASSERT_TRUE(Poll());
    Push(Window(SDL_WINDOWEVENT_RESTORED));  // shown again but without focus: stays paused
    ASSERT_TRUE(Poll());
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_TRUE(Poll());
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    EXPECT_FALSE(Poll());
}

TEST_F(WindowBackendTest, DrawsTheWorldAndSavesTheFrame) {
    GameObject& camGO = world->CreateObject("Main Camera");
    camGO.SetTag("MainCamera");
    camGO.AddComponent<Camera>().backgroundColor = Color::Hex(0x336699);
    backend->Draw(*world, false);
    backend->Present();
    test::TempDir dir;
    const std::string file = dir.path() + "/frame.png";
    ASSERT_TRUE(backend->SaveScreenshot(*world, file));
    TexturePtr shot = Texture::FromFile(file);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 400);
    EXPECT_EQ(shot->height(), 300);
    uint8_t corner[4];
    shot->RgbaAt(0, 0, corner);
    EXPECT_EQ(corner[0], 0x33);
    EXPECT_EQ(corner[1], 0x66);
    EXPECT_EQ(corner[2], 0x99);
}

// Headless: no video subsystem at any point, and a screenshot still comes out of the last frame.
struct VideoProbe : ComponentT<VideoProbe> {
    int framesWithVideo = 0;
    void Update() override { framesWithVideo += SDL_WasInit(SDL_INIT_VIDEO) != 0; }
};

// Runs in a fresh process (other tests here leave video started); the exit code counts the faults.
int HeadlessRunFaults() {
    int faults = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "fault: %s\n", what);
            ++faults;
        }
    };
    test::TempDir dir;
    World world;
    GameObject& camGO = world.CreateObject("Main Camera");
    camGO.SetTag("MainCamera");
    camGO.AddComponent<Camera>().backgroundColor = Color::Hex(0x00FF00);
    GameObject& box = world.CreateObject("box");
    box.AddComponent<SpriteRenderer>(Sprite::CreateSized(Texture::Solid(2, 2, 0xFF0000FF), {2, 2}));
    auto& probe = camGO.AddComponent<VideoProbe>();
    RunOptions o;
    o.headless = true;
    o.frames = 5;
    o.windowWidth = 360;  // a portrait phone
    o.windowHeight = 640;
    o.screenshot = dir.path() + "/last.png";
    RunFigures figures;
    check(rv::Run(world, o, {}, &figures) == 0, "the run failed");
    check(figures.frames == 5, "not five frames");
    check(probe.framesWithVideo == 0 && SDL_WasInit(SDL_INIT_VIDEO) == 0, "video was started");
    TexturePtr shot = Texture::FromFile(o.screenshot);
    check(shot && shot->width() == 360 && shot->height() == 640, "no screenshot of the window's size");
    if (shot && shot->width() == 360 && shot->height() == 640) {
        uint8_t middle[4], corner[4];
        shot->RgbaAt(180, 320, middle);
        shot->RgbaAt(5, 5, corner);
        check(middle[0] == 255, "no box in the middle");
        check(corner[1] == 255, "no background at the corner");
    }
    return faults;
}

TEST(HeadlessRun, DrawsOnlyTheScreenshotAndNeverStartsVideo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(HeadlessRunFaults()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rv
