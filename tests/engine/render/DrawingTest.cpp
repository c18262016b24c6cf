// Offscreen drawing through the software renderer: what lands on which pixel, y up, sorting, tint,
// flips, rotation, meshes, clips and draw passes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF;
const Color kSky = Color::Hex(0x202020);

// 320 × 180 pixels showing 6.4 × 3.6 world units: 50 pixels per unit, the origin at the centre.
class DrawingTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetSize(320, 180);
        renderer = MakeOffscreenRenderer(320, 180);
        ASSERT_NE(renderer, nullptr);
        GameObject& camGO = world->CreateObject("Main Camera");
        camGO.SetTag("MainCamera");
        Camera& cam = camGO.AddComponent<Camera>();
        cam.orthographicSize = 1.8f;
        cam.backgroundColor = kSky;
    }
    void TearDown() override {
        renderer.reset();
        WorldTest::TearDown();
    }
    // A unit square of one colour (10 px at 10 px per unit).
    SpriteRenderer& Square(Vec2 at, uint32_t rgba, const char* name = "square") {
        GameObject& go = world->CreateObject(name);
        go.transform().SetPosition(at);
        return go.AddComponent<SpriteRenderer>(Sprite::Create(Texture::Solid(10, 10, rgba), {}, {0.5f, 0.5f}, 10));
    }
    void Draw() { DrawFrame(*renderer, *world); }
    // Pixels of world point p.
    Color At(Vec2 p) { return renderer->PixelAt(int(160 + p.x * 50), int(90 + p.y * 50)); }
    static bool Near(Color a, Color b, float tol = 0.02f) {
        return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(DrawingTest, SpriteLandsWhereTheCameraPutsItWithYUp) {
    Square({-2, 1}, kRed);
    Draw();
    EXPECT_TRUE(Near(At({-2, 1}), Color::Hex(0xFF0000)));
    // The mirror image below the centre line is untouched: y grows upward.
    EXPECT_TRUE(Near(At({-2, -1}), kSky));
    // The square is one unit wide: 50 pixels, so 0.45 units off its centre is still red, 0.55 is not.
    EXPECT_TRUE(Near(At({-2 + 0.45f, 1}), Color::Hex(0xFF0000)));
    EXPECT_TRUE(Near(At({-2 + 0.55f, 1}), kSky));
    // The camera moving right moves the picture left.
    Camera::Main()->transform().SetPosition({1, 0, 0});
    Draw();
    EXPECT_TRUE(Near(At({-3, 1}), Color::Hex(0xFF0000)));
    EXPECT_TRUE(Near(At({-2, 1}), kSky));
}

TEST_F(DrawingTest, SortingLayerThenOrderThenCreation) {
    SpriteRenderer& red = Square({0, 0}, kRed);
    SpriteRenderer& blue = Square({0, 0}, kBlue);
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0x0000FF))) << "equal keys: the later one on top";
    red.sortingOrder = 1;
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0xFF0000))) << "higher order on top";
    blue.sortingLayer = SortingLayer::Foreground;
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0x0000FF))) << "a later layer beats any order";
    blue.SetSortingLayer("Background");
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0xFF0000)));
    log::ResetProblemCount();
    blue.SetSortingLayer("NoSuchLayer");
    EXPECT_EQ(blue.sortingLayer, SortingLayer::Background);
    EXPECT_EQ(log::ProblemCount(), 1);
}

TEST_F(DrawingTest, ColourAlphaAndInactiveObjects) {
    SpriteRenderer& white = Square({0, 0}, 0xFFFFFFFF);
    white.color = Color(0, 1, 0, 0.5f);  // green at half opacity over the dark background
    Draw();
    const Color c = At({0, 0});
    EXPECT_NEAR(c.g, 0.5f * 1 + 0.5f * kSky.g, 0.03f);
    EXPECT_NEAR(c.r, 0.5f * kSky.r, 0.03f);
    white.gameObject().SetActive(false);
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), kSky));
    white.gameObject().SetActive(true);
    white.SetEnabled(false);
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), kSky));
}

TEST_F(DrawingTest, FlipAndRotationTurnThePicture) {
    // Left half red, right half green, 2 units wide, 1 high.
    std::vector<uint8_t> px(20 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = &px[size_t(y * 20 + x) * 4];
            p[0] = x < 10 ? 255 : 0;
            p[1] = x < 10 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    GameObject& go = world->CreateObject("halves");
    auto& sr = go.AddComponent<SpriteRenderer>(
        Sprite::Create(Texture::FromPixels(20, 10, px.data()), {}, {0.5f, 0.5f}, 10));
    const Color red = Color::Hex(0xFF0000), green = Color::Hex(0x00FF00);
    Draw();
    EXPECT_TRUE(Near(At({-0.5f, 0}), red));
    EXPECT_TRUE(Near(At({0.5f, 0}), green));
    sr.flipX = true;
    Draw();
    EXPECT_TRUE(Near(At({-0.5f, 0}), green));
    EXPECT_TRUE(Near(At({0.5f, 0}), red));
    sr.flipX = false;
    go.transform().SetRotation(90);  // counter-clockwise: the left half goes to the bottom
    Draw();
    EXPECT_TRUE(Near(At({0, -0.5f}), red, 0.1f));
    EXPECT_TRUE(Near(At({0, 0.5f}), green, 0.1f));
    EXPECT_TRUE(Near(At({-0.8f, 0}), kSky));
    go.transform().SetLocalScale({2, 1, 1});  // scale is applied before the turn: twice as tall now
    Draw();
    EXPECT_TRUE(Near(At({0, -1.5f}), red, 0.1f));
    go.transform().SetLocalScale({1, 1, 1});
    go.transform().SetRotation(30);  // an arbitrary turn goes through triangles
    Draw();
    EXPECT_TRUE(Near(At(math::Rotate({-0.6f, 0}, 30)), red, 0.1f));
    EXPECT_TRUE(Near(At(math::Rotate({0.6f, 0}, 30)), green, 0.1f));
    sr.flipX = true;
    go.transform().SetRotation(180);  // flipped and turned half way: back to red on the left
    Draw();
    EXPECT_TRUE(Near(At({-0.5f, 0}), red, 0.1f));
    EXPECT_TRUE(Near(At({0.5f, 0}), green, 0.1f));

    // The same picture as a textured mesh with its uvs turned a quarter: the red half on top.
    go.SetActive(false);
    GameObject& meshGO = world->CreateObject("mesh");
    auto& m = meshGO.AddComponent<MeshRenderer>();
    m.texture = sr.sprite->texture();
    m.vertices = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    m.uvs = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    m.indices = {0, 1, 2, 0, 2, 3};
    Draw();
    EXPECT_TRUE(Near(At({0, 0.5f}), red, 0.1f));
    EXPECT_TRUE(Near(At({0, -0.5f}), green, 0.1f));
}

TEST_F(DrawingTest, MeshDrawsVertexColoursInLocalUnits) {
    GameObject& go = world->CreateObject("mesh");
    go.transform().SetPosition({1, 0, 0});
    go.transform().SetLocalScale({2, 2, 1});
    auto& m = go.AddComponent<MeshRenderer>();
    m.vertices = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    m.colors = {Color::Hex(0x0000FF), Color::Hex(0x0000FF), Color::Hex(0x0000FF), Color::Hex(0x0000FF)};
    m.indices = {0, 1, 2, 0, 2, 3, 0, 2, 99};  // the last triangle points past the vertices: dropped
    Draw();
    EXPECT_TRUE(Near(At({1, 0}), Color::Hex(0x0000FF)));
    EXPECT_TRUE(Near(At({1.9f, 0.9f}), Color::Hex(0x0000FF)));
    EXPECT_TRUE(Near(At({2.2f, 0}), kSky));
    const Rect b = m.GetBounds();
    EXPECT_NEAR(b.x, 0, 1e-4);
    EXPECT_NEAR(b.w, 2, 1e-4);
    m.color.a = 0;  // a soft body faded out draws nothing
    Draw();
    EXPECT_TRUE(Near(At({1, 0}), kSky));
}

TEST_F(DrawingTest, ClipsNestAndPassesRunInOrder) {
    // A pass above the canvases fills the whole target inside a clip of the left quarter.
    int calls = 0;
    const int top = AddDrawPass(kCanvasDrawOrder + 10, "test-top", [&](Renderer& r, World&) {
        ++calls;
        r.PushClip({0, 0, 80, 180});
        r.PushClip({40, 0, 200, 90});  // intersected with the outer clip: x 40..80, y 0..90
        r.FillRect({0, 0, 320, 180}, Color::Hex(0x00FF00));
        r.PopClip();
        r.PopClip();
    });
    const int under = AddDrawPass(kCanvasDrawOrder, "test-under", [](Renderer& r, World&) {
        r.FillRect({0, 0, 320, 180}, Color::Hex(0xFF0000));
    });
    Square({0, 0}, kBlue);
    Draw();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Near(renderer->PixelAt(60, 45), Color::Hex(0x00FF00)));
    EXPECT_TRUE(Near(renderer->PixelAt(20, 45), Color::Hex(0xFF0000))) << "outside the inner clip";
    EXPECT_TRUE(Near(renderer->PixelAt(60, 135), Color::Hex(0xFF0000))) << "above the inner clip (y up)";
    EXPECT_TRUE(Near(renderer->PixelAt(160, 90), Color::Hex(0xFF0000))) << "the canvas pass covers the world";
    RemoveDrawPass(top);
    RemoveDrawPass(under);
    Draw();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Near(renderer->PixelAt(160, 90), Color::Hex(0x0000FF)));
}

TEST_F(DrawingTest, TurnedSpritesAndMeshesKeepToTheClipAndTheTarget) {
    // A turned square and a mesh, both larger than the target, drawn by a pass inside a clip.
    TexturePtr tex = Texture::Solid(8, 8, kRed);
    Vertex mesh[3] = {{{-500, -500}, Color::Hex(0x0000FF), {0, 0}},
                      {{900, -500}, Color::Hex(0x0000FF), {1, 0}},
                      {{160, 900}, Color::Hex(0x0000FF), {0.5f, 1}}};
    const int tri[3] = {0, 1, 2};
    const int pass = AddDrawPass(kCanvasDrawOrder, "test-clip", [&](Renderer& r, World&) {
        r.PushClip({100, 50, 40, 30});
        r.DrawTexture(tex.get(), {}, {160, 90}, {600, 600}, {0.5f, 0.5f}, 30);
        r.PopClip();
        r.PushClip({200, 50, 40, 30});
        r.DrawTriangles(tex.get(), mesh, 3, tri, 3);
        r.PopClip();
    });
    Draw();
    RemoveDrawPass(pass);
    EXPECT_TRUE(Near(renderer->PixelAt(120, 65), Color::Hex(0xFF0000)));
    EXPECT_TRUE(Near(renderer->PixelAt(220, 65), Color(0, 0, 0))) << "red texture times blue vertices";
    for (Vec2 p : {Vec2{99, 65}, Vec2{141, 65}, Vec2{120, 49}, Vec2{120, 81}, Vec2{199, 65}, Vec2{241, 65}, Vec2{0, 0},
                   Vec2{319, 179}})
        EXPECT_TRUE(Near(renderer->PixelAt(int(p.x), int(p.y)), kSky)) << p.x << "," << p.y;
}

TEST_F(DrawingTest, TheCurrentRendererIsAlwaysOneThatLives) {
    EXPECT_EQ(Renderer::Current(), renderer.get());
    auto second = MakeOffscreenRenderer(16, 16);
    EXPECT_EQ(Renderer::Current(), second.get());
    TexturePtr tex = Texture::Solid(4, 4, kRed);
    const Vec2 quad[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    second->DrawQuad(tex.get(), {}, quad, Color::White());  // its GPU copy now lives on the second
    renderer.reset();                                       // the older one goes first
    EXPECT_EQ(Renderer::Current(), second.get());
    second.reset();
    EXPECT_EQ(Renderer::Current(), nullptr);
    tex.reset();  // its copy's renderer is gone: nothing left to free, nothing touched
}

TEST_F(DrawingTest, NullSpritesAndTexturesDrawNothing) {
    GameObject& go = world->CreateObject("empty");
    auto& sr = go.AddComponent<SpriteRenderer>();
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), kSky));
    EXPECT_EQ(sr.GetBounds().w, 0);
    renderer->DrawSprite(nullptr, {160, 90});
    EXPECT_TRUE(Near(At({0, 0}), kSky));
}

TEST_F(DrawingTest, ScreenshotRoundTripsThroughPng) {
    Square({0, 0}, kGreen);
    Draw();
    test::TempDir dir;
    const std::string file = dir.path() + "/shot.png";
    ASSERT_TRUE(renderer->SavePng(file));
    TexturePtr back = Texture::FromFile(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 320);
    EXPECT_EQ(back->height(), 180);
    // Rows are stored top first: the centre row of the picture is row 90 either way; the top-left
    // corner is background.
    uint8_t centre[4];
    back->RgbaAt(160, 90, centre);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[0], 0);
}

TEST_F(DrawingTest, ChangedPixelsAreUploadedAgain) {
    TexturePtr tex = Texture::Solid(4, 4, kRed);
    GameObject& go = world->CreateObject("label");
    go.AddComponent<SpriteRenderer>(Sprite::CreateSized(tex, {1, 1}));
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0xFF0000)));
    std::vector<uint8_t> blue(8 * 8 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    tex->SetPixels(8, 8, blue.data());  // a label re-rendered at another size
    Draw();
    EXPECT_TRUE(Near(At({0, 0}), Color::Hex(0x0000FF)));
}

}  // namespace
}  // namespace rv
