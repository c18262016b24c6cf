#pragma once
// A text label on a canvas. The text is drawn into an image at the canvas's pixel scale, and drawn
// again only when the text, size, style or rectangle change: setting the same text every frame (the
// labels that follow the language) costs one compare. Colour and opacity tint the image as it is
// drawn, so fades never re-render it. Labels let touches through unless raycastTarget is set.
//
//   auto& l = go.AddComponent<Label>("Best: 12", 48);
//   l.align = TextAlign::Center; l.verticalAlign = TextVerticalAlign::Middle; l.bestFit = true;
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/TextStyle.h"
#include "engine/ui/Graphic.h"

namespace rv {

class TextBlock;

class Label : public ComponentT<Label, Graphic> {
public:
    Label();
    explicit Label(std::string text, int fontSize = 40, Color color = Color::White());
    Label(const Label& o);
    ~Label() override;

    /// Em size in canvas units (the largest size with bestFit).
    int fontSize = 40;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    /// Breaks lines to stay within the rectangle's width.
    bool wrap = true;
    /// Shrinks the size down to minFontSize until the text fits the rectangle.
    bool bestFit = false;
    int minFontSize = 10;
    /// A right-to-left language: the start of a line is its right end.
    bool rtl = false;
    float lineSpacing = 1.0f;
    /// A rim round the letters, canvas units wide (0: none), so a light text reads over any backdrop.
    /// It is drawn into the image with the text; with a rim, a change of the colour's red, green or
    /// blue draws the image again (fades of its alpha still do not).
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    /// Brings the image up to date for a canvas of `pixelsPerUnit` screen pixels per canvas unit;
    /// true when it was drawn again. The UI pass calls it before drawing.
    bool Rebuild(float pixelsPerUnit);
    /// Times the text was drawn into its image (tests check that unchanged labels are not).
    int RenderCount() const;
    /// Size of the drawn text in canvas units at the last rebuild (0, 0 before one).
    Vec2 RenderedSize() const;
    /// Where the drawn text lay at the last rebuild, in the element's own space (pivot at the
    /// origin), canvas units; an empty rect before one.
    Rect RenderedRect() const;

    void DrawUi(Renderer& renderer, float inheritedAlpha) override;

private:
    std::string text_;
    std::unique_ptr<TextBlock> block_;  // made on first rebuild; never shared between copies
    float pixelsPerUnit_ = 1;
};

}  // namespace rv
