// The orthographic camera's mapping between pixels and world units, sprite sizes from pixels per unit
// and from the build's drawings, and rendered bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Fixtures.h"

namespace rv {
namespace {

class CameraAndSpriteTest : public test::WorldTest {
protected:
    void TearDown() override {
        Screen::SetSize(1280, 720);
        Sprites::Clear();
        WorldTest::TearDown();
    }
    Camera& MakeCamera(float size, Vec3 at) {
        GameObject& go = world->CreateObject("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition(at);
        Camera& c = go.AddComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
};

TEST_F(CameraAndSpriteTest, ScreenAndWorldRoundTripInBothOrientations) {
    struct Case {
        int w, h;
    } cases[] = {{1280, 720}, {720, 1280}, {2400, 1080}, {1080, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Screen::SetSize(c.w, c.h);
        // The game's scenes put the camera at y = its size, so the view spans y from 0 to 2 × size.
        Camera& cam = MakeCamera(5, {3, 5, -10});
        const Vec3 bottomLeft = cam.ScreenToWorldPoint({0, 0});
        const Vec3 topRight = cam.ScreenToWorldPoint({float(c.w), float(c.h)});
        EXPECT_NEAR(bottomLeft.y, 0, 1e-4);
        EXPECT_NEAR(topRight.y, 10, 1e-4);
        const float aspect = float(c.w) / float(c.h);
        EXPECT_NEAR(topRight.x - bottomLeft.x, 10 * aspect, 1e-3);
        EXPECT_NEAR((topRight.x + bottomLeft.x) / 2, 3, 1e-4);
        for (Vec2 px : {Vec2{0, 0}, Vec2{17.5f, float(c.h) - 3}, Vec2{float(c.w) / 3, float(c.h) / 4}}) {
            const Vec2 back = cam.WorldToScreenPoint(cam.ScreenToWorldPoint(px));
            EXPECT_NEAR(back.x, px.x, 1e-2);
            EXPECT_NEAR(back.y, px.y, 1e-2);
        }
        // The world pass's view agrees with the camera.
        const WorldView view = WorldView::Of(cam, c.w, c.h);
        const Vec2 p = view.ToPixels({4, 7});
        const Vec2 q = cam.WorldToScreenPoint({4, 7, 0});
        EXPECT_NEAR(p.x, q.x, 1e-2);
        EXPECT_NEAR(p.y, q.y, 1e-2);
        world->Destroy(cam.gameObject());
        Frames(1);
    }
}

TEST_F(CameraAndSpriteTest, WorldSizeComesFromPixelsPerUnitNotRaster) {
    // In code: 64 pixels at 32 per unit are 2 units, whatever texture holds them.
    SpritePtr a = Sprite::Create(Texture::Solid(64, 32, 0xFFFFFFFF), {}, {0.5f, 0.5f}, 32);
    EXPECT_FLOAT_EQ(a->worldSize().x, 2);
    EXPECT_FLOAT_EQ(a->worldSize().y, 1);
    SpritePtr sized = Sprite::CreateSized(Texture::Solid(7, 3, 0xFFFFFFFF), {4, 1});
    EXPECT_FLOAT_EQ(sized->worldSize().x, 4);
    EXPECT_FLOAT_EQ(sized->pixelsPerUnit(), 7.0f / 4.0f);
    SpritePtr part = Sprite::Create(Texture::Solid(64, 64, 0xFFFFFFFF), {16, 0, 32, 16}, {0, 0}, 16);
    EXPECT_FLOAT_EQ(part->worldSize().x, 2);
    EXPECT_FLOAT_EQ(part->worldSize().y, 1);

    // From the build: the coin is rasterized at 64 px and the crate at 256 px, both from 128 px
    // drawings at 100 drawing pixels per unit: the same 1.28 units.
    SpritePtr coin = Sprites::Load("Demo/coin");
    SpritePtr crate = Sprites::Load("Demo/crate");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(coin->texture()->width(), 64);
    EXPECT_EQ(crate->texture()->width(), 256);
    EXPECT_FLOAT_EQ(coin->worldSize().x, 1.28f);
    EXPECT_FLOAT_EQ(crate->worldSize().x, 1.28f);
    EXPECT_FLOAT_EQ(crate->pixelsPerUnit(), 200);
    // The flag's sidecar puts its pivot at the foot of the pole.
    SpritePtr flag = Sprites::Load("Demo/flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_FLOAT_EQ(flag->pivot().y, 0);
    EXPECT_FLOAT_EQ(flag->worldSize().y, 1.28f);
    EXPECT_EQ(Sprites::Load("Demo/coin"), coin) << "cached by path";
}

// A damaged sidecar gives a line for each value it cannot take, and a sprite of sane size at a
// finite place: absurd numbers used to give NaN positions and a course that never ended.
TEST_F(CameraAndSpriteTest, AbsurdSidecarNumbersAreSkipped) {
    struct Case {
        const char* text;
        int badLines;
    };
    const Case cases[] = {
        {"design 1e38 1e38\nppu 1e-38\npivot 1e30 -1e30\n", 3},
        {"design 0 -5\nppu 0\npivot nan inf\n", 3},
        {"design 128 64\nppu abc\npivot 0.5\n", 2},
        {"ppu 1e-30\ndesign 16385 1\n", 2},
        {"# fine\ndesign 256 128\nppu 200\npivot 0.5 0\nnew-key 1 2 3\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log::ResetProblemCount();
        const SpriteInfo info = ParseSpriteSidecar(c.text, "Demo/test");
        EXPECT_EQ(log::ProblemCount(), c.badLines);
        EXPECT_TRUE(std::isfinite(info.designSize.x) && info.designSize.x <= kMaxSidecarPixels);
        EXPECT_TRUE(info.pixelsPerUnit >= 0.01f && info.pixelsPerUnit <= 100000);
        EXPECT_TRUE(std::abs(info.pivot.x) <= 16 && std::abs(info.pivot.y) <= 16);
    }
    const SpriteInfo good = ParseSpriteSidecar("design 256 128\nppu 200\npivot 0.5 0\n", "Demo/test");
    EXPECT_FLOAT_EQ(good.designSize.x, 256);
    EXPECT_FLOAT_EQ(good.pixelsPerUnit, 200);
    EXPECT_FLOAT_EQ(good.pivot.y, 0);
}

TEST_F(CameraAndSpriteTest, MissingSpritesLogOnceAndStayNull) {
    log::ResetProblemCount();
    const char* bad[] = {"Demo/nothing", "../Demo/coin", "/etc/passwd", "", "Demo/../../x"};
    for (const char* p : bad) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Sprites::Load(p), nullptr);
    }
    EXPECT_EQ(log::ProblemCount(), int(std::size(bad)));
    for (const char* p : bad) EXPECT_EQ(Sprites::Load(p), nullptr);
    EXPECT_EQ(log::ProblemCount(), int(std::size(bad))) << "one line per path, not per call";
}

TEST_F(CameraAndSpriteTest, BoundsFollowPivotScaleRotationAndParents) {
    // 2 × 1 units with the pivot at the lower-left corner.
    SpritePtr s = Sprite::Create(Texture::Solid(20, 10, 0xFFFFFFFF), {}, {0, 0}, 10);
    GameObject& parent = world->CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& go = world->CreateObject("box", &parent);
    go.transform().SetLocalPosition({1, 2, 0});
    auto& sr = go.AddComponent<SpriteRenderer>(s);
    struct Case {
        const char* what;
        Vec3 scale;
        float rotation;
        bool flipX;
        Rect expected;
    } cases[] = {
        {"plain", {1, 1, 1}, 0, false, {11, 2, 2, 1}},
        {"scaled", {3, 2, 1}, 0, false, {11, 2, 6, 2}},
        {"mirrored by scale", {-1, 1, 1}, 0, false, {9, 2, 2, 1}},
        {"flipped about the pivot", {1, 1, 1}, 0, true, {9, 2, 2, 1}},
        {"turned a quarter", {1, 1, 1}, 90, false, {10, 2, 1, 2}},
        {"turned an eighth", {1, 1, 1}, 45, false, {11 - 0.70710678f, 2, 2.12132034f, 2.12132034f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        go.transform().SetLocalScale(c.scale);
        go.transform().SetLocalRotation(c.rotation);
        sr.flipX = c.flipX;
        const Rect b = sr.GetBounds();
        EXPECT_NEAR(b.x, c.expected.x, 1e-4);
        EXPECT_NEAR(b.y, c.expected.y, 1e-4);
        EXPECT_NEAR(b.w, c.expected.w, 1e-4);
        EXPECT_NEAR(b.h, c.expected.h, 1e-4);
    }
    // A scaled parent scales the child's bounds and position alike.
    go.transform().SetLocalScale({1, 1, 1});
    go.transform().SetLocalRotation(0);
    sr.flipX = false;
    parent.transform().SetLocalScale({2, 2, 1});
    const Rect b = sr.GetBounds();
    EXPECT_NEAR(b.x, 12, 1e-4);
    EXPECT_NEAR(b.y, 4, 1e-4);
    EXPECT_NEAR(b.w, 4, 1e-4);
}

}  // namespace
}  // namespace rv
