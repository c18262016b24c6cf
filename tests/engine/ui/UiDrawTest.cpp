// Canvases drawn offscreen through the software renderer: order, group opacity, clipping, fills and
// labels that redraw only when they change.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/TextBlock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawPass.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace rv {
namespace {

const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1};

// A 480 x 270 target: a quarter of the layout's size, so one pixel is four canvas units.
class UiDraw : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Screen::SetSize(480, 270);
        renderer = MakeOffscreenRenderer(480, 270);
        ASSERT_NE(renderer, nullptr);
        canvas = &UiFactory::Canvas(*world, "Canvas");
    }
    void TearDown() override {
        renderer.reset();
        UiTest::TearDown();
    }
    void Draw() { UiDrawPass::Draw(*renderer, *world); }
    // The pixel at canvas point (x, y) from the lower-left, canvas units.
    Color At(float x, float y) { return renderer->PixelAt(int(x / 4), int(y / 4)); }
    static bool Near(Color a, Color b, float tol = 0.03f) {
        return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
    }
    // A box with its lower-left corner at `pos` from the parent's lower-left corner.
    Image& Box(GameObject& parent, Vec2 pos, Vec2 size, Color c) {
        Image& img = UiFactory::Picture(parent, "Box", nullptr, {0, 0}, pos, size, c);
        img.gameObject().GetComponent<RectTransform>()->SetPivot({0, 0});
        return img;
    }
    std::unique_ptr<Renderer> renderer;
    GameObject* canvas = nullptr;
};

TEST_F(UiDraw, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Box(*canvas, {400, 400}, {400, 400}, kRed);
    Box(*canvas, {500, 400}, {400, 400}, kGreen);
    GameObject& top = UiFactory::Canvas(*world, "Top", 3);
    Box(top, {1000, 400}, {400, 400}, kBlue);
    GameObject& under = UiFactory::Canvas(*world, "Under", -3);
    Box(under, {300, 400}, {900, 400}, Color::White());
    renderer->Clear(Color::Black());
    Draw();
    EXPECT_TRUE(Near(At(360, 400), Color::White()));
    EXPECT_TRUE(Near(At(420, 400), kRed));
    EXPECT_TRUE(Near(At(560, 400), kGreen));
    EXPECT_TRUE(Near(At(1040, 400), kBlue));
}

TEST_F(UiDraw, GroupOpacityMultipliesDownTheTree) {
    GameObject& panel = UiFactory::Panel(*canvas, "Panel");
    Image& box = Box(panel, {400, 400}, {400, 400}, Color::White());
    panel.GetComponent<CanvasGroup>()->alpha = 0.5f;
    box.color.a = 0.5f;
    renderer->Clear(Color::Black());
    Draw();
    EXPECT_TRUE(Near(At(600, 600), Color(0.25f, 0.25f, 0.25f), 0.02f));
    panel.GetComponent<CanvasGroup>()->alpha = 0;
    renderer->Clear(Color::Black());
    Draw();
    EXPECT_TRUE(Near(At(600, 600), Color::Black()));
}

TEST_F(UiDraw, ARectMaskClipsItsChildren) {
    GameObject& window = UiFactory::Rect(*canvas, "Window", {0, 0}, {400, 400}, {400, 400}, {0, 0});
    window.AddComponent<RectMask>();
    Box(window, {-200, 0}, {800, 400}, kGreen);  // reaches out on both sides
    renderer->Clear(Color::Black());
    Draw();
    EXPECT_TRUE(Near(At(420, 600), kGreen));
    EXPECT_TRUE(Near(At(780, 600), kGreen));
    EXPECT_TRUE(Near(At(380, 600), Color::Black()));
    EXPECT_TRUE(Near(At(820, 600), Color::Black()));
}

TEST_F(UiDraw, RadialAndBarFillsShowTheirShare) {
    // A quarter sweep from the top, clockwise: the upper-right quarter of the box.
    Image& clock = Box(*canvas, {400, 200}, {400, 400}, kRed);
    clock.fillMethod = ImageFill::Radial360;
    clock.fillOrigin = 2;
    clock.fillAmount = 0.25f;
    Image& bar = Box(*canvas, {1000, 200}, {400, 400}, kBlue);
    bar.fillMethod = ImageFill::Horizontal;
    bar.fillAmount = 0.25f;
    renderer->Clear(Color::Black());
    Draw();
    EXPECT_TRUE(Near(At(700, 500), kRed));
    EXPECT_TRUE(Near(At(500, 500), Color::Black()));
    EXPECT_TRUE(Near(At(500, 300), Color::Black()));
    EXPECT_TRUE(Near(At(700, 300), Color::Black()));
    EXPECT_TRUE(Near(At(1040, 400), kBlue));
    EXPECT_TRUE(Near(At(1140, 400), Color::Black()));
    // Three quarters: all but the upper-left.
    clock.fillAmount = 0.75f;
    renderer->Clear(Color::Black());
    Draw();
    EXPECT_TRUE(Near(At(700, 300), kRed));
    EXPECT_TRUE(Near(At(500, 300), kRed));
    EXPECT_TRUE(Near(At(500, 500), Color::Black()));
}

TEST_F(UiDraw, SlicedImagesKeepTheirCornersAtAnySize) {
    // A 30 x 30 drawing: a red frame 10 pixels wide around a green middle.
    std::vector<uint8_t> px(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
            uint8_t* p = &px[size_t(y * 30 + x) * 4];
            p[0] = frame ? 255 : 0;
            p[1] = frame ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    SpritePtr framed = Sprite::Create(Texture::FromPixels(30, 30, px.data()), {}, {0.5f, 0.5f}, 100);
    Image& stretched = Box(*canvas, {200, 200}, {400, 400}, Color::White());
    stretched.sprite = framed;
    Image& sliced = Box(*canvas, {1000, 200}, {400, 400}, Color::White());
    sliced.sprite = framed;
    sliced.border = {10, 10, 10, 10};
    renderer->Clear(Color::Black());
    Draw();
    // 40 units in from the left edge: inside the stretched frame, past the sliced one.
    EXPECT_TRUE(Near(At(240, 400), kRed));
    EXPECT_TRUE(Near(At(1040, 400), kGreen));
    EXPECT_TRUE(Near(At(1002, 400), kRed, 0.3f));
    EXPECT_TRUE(Near(At(1200, 400), kGreen));
}

TEST_F(UiDraw, LabelsRedrawOnlyWhenTheirTextOrSizeChanges) {
    Label& label = UiFactory::Text(*canvas, "Score", "12", 120, {0.5f, 0.5f}, {0, 0}, {800, 200});
    renderer->Clear(Color::Black());
    Draw();
    ASSERT_EQ(label.RenderCount(), 1);
    // Ink in the middle of the screen, none in the corner.
    int lit = 0;
    for (int x = 200; x < 280; ++x)
        for (int y = 120; y < 150; ++y) lit += renderer->PixelAt(x, y).r > 0.5f;
    EXPECT_GT(lit, 20);
    // The same text set again every frame, a new colour and a fade: drawn from the same image.
    for (int i = 0; i < 5; ++i) {
        label.SetText("12");
        label.color = Color(1, 0.8f, 0, 0.5f);
        Draw();
    }
    EXPECT_EQ(label.RenderCount(), 1);
    label.SetText("13");
    Draw();
    EXPECT_EQ(label.RenderCount(), 2);
    label.fontSize = 80;
    Draw();
    EXPECT_EQ(label.RenderCount(), 3);
    label.gameObject().GetComponent<RectTransform>()->SetSizeDelta({600, 200});
    Draw();
    EXPECT_EQ(label.RenderCount(), 4);
    // A press effect scales the drawn image; the text is not drawn again.
    label.gameObject().transform().SetLocalScale({1.2f, 1.2f, 1});
    Draw();
    EXPECT_EQ(label.RenderCount(), 4);
}

TEST_F(UiDraw, AnOutlinedLabelDrawsItsRimOnScreenAndFadesWithoutARedraw) {
    Label& label = UiFactory::Text(*canvas, "Score", "8", 400, {0.5f, 0.5f}, {0, 0}, {800, 500}, Color::White());
    label.align = TextAlign::Center;
    label.verticalAlign = TextVerticalAlign::Middle;
    label.outlineWidth = 16;
    label.outlineColor = Color(0, 0, 1, 1);
    renderer->Clear(Color(0.5f, 0.5f, 0.5f, 1));
    Draw();
    // On a grey backdrop the letter shows white inside a blue rim, and nothing is tinted by the
    // white fill colour.
    int white = 0, blue = 0;
    for (int x = 0; x < int(renderer->Width()); ++x)
        for (int y = 0; y < int(renderer->Height()); ++y) {
            const Color c = renderer->PixelAt(x, y);
            white += c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
            blue += c.r < 0.05f && c.g < 0.05f && c.b > 0.95f;
        }
    EXPECT_GT(white, 200);
    EXPECT_GT(blue, 200);
    for (float a : {0.8f, 0.5f, 0.2f}) {
        label.SetAlpha(a);
        Draw();
    }
    EXPECT_EQ(label.RenderCount(), 1);
    label.color = Color(1, 0.8f, 0, 1);  // the fill lives in the image
    Draw();
    EXPECT_EQ(label.RenderCount(), 2);
}

}  // namespace
}  // namespace rv
