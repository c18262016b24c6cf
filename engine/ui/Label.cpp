#include "engine/ui/Label.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextBlock.h"
#include "engine/ui/RectTransform.h"

namespace rv {

Label::Label() { raycastTarget = false; }

Label::Label(std::string text, int size, Color c) : fontSize(size), text_(std::move(text)) {
    raycastTarget = false;
    color = c;
}

Label::Label(const Label& o)
    : ComponentT(o),
      fontSize(o.fontSize),
      bold(o.bold),
      align(o.align),
      verticalAlign(o.verticalAlign),
      wrap(o.wrap),
      bestFit(o.bestFit),
      minFontSize(o.minFontSize),
      rtl(o.rtl),
      lineSpacing(o.lineSpacing),
      outlineWidth(o.outlineWidth),
      outlineColor(o.outlineColor),
      text_(o.text_) {}

Label::~Label() = default;

void Label::SetText(std::string_view t) {
    if (t != text_) text_.assign(t);
}

int Label::RenderCount() const { return block_ ? block_->RenderCount() : 0; }

Vec2 Label::RenderedSize() const {
    if (!block_) return {};
    const TextImage& img = block_->Image();
    return {float(img.width) / pixelsPerUnit_, float(img.height) / pixelsPerUnit_};
}

Rect Label::RenderedRect() const {
    const RectTransform* rt = rectTransform();
    if (!block_ || !rt) return {};
    const TextImage& img = block_->Image();
    const Rect r = rt->rect();
    const float k = 1 / pixelsPerUnit_;
    const float h = float(img.height) * k;
    // The image's offsets count from the rectangle's top-left corner, y down, in pixels.
    return {r.x + float(img.offsetX) * k, r.y + r.h - float(img.offsetY) * k - h, float(img.width) * k, h};
}

bool Label::Rebuild(float ppu) {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    if (!block_) block_ = std::make_unique<TextBlock>();
    pixelsPerUnit_ = ppu > 0 ? ppu : 1;
    TextStyle style;
    style.size = std::max(1, int(std::lround(float(fontSize) * pixelsPerUnit_)));
    style.minSize = std::max(1, int(std::lround(float(minFontSize) * pixelsPerUnit_)));
    // Tinted when drawn; a text with a rim carries its two colours in the image instead.
    style.color = Color::White();
    if (outlineWidth > 0) {
        style.color = color.WithAlpha(1);
        style.outline = std::max(1, int(std::lround(outlineWidth * pixelsPerUnit_)));
        style.outlineColor = outlineColor;
    }
    style.bold = bold;
    style.align = align;
    style.verticalAlign = verticalAlign;
    style.wrap = wrap;
    style.bestFit = bestFit;
    style.rtl = rtl;
    style.lineSpacing = lineSpacing;
    const Vec2 s = rt->size();
    const int bw = std::max(0, int(std::lround(s.x * pixelsPerUnit_)));
    const int bh = std::max(0, int(std::lround(s.y * pixelsPerUnit_)));
    return block_->Set(text_, style, bw, bh);
}

void Label::DrawUi(Renderer& renderer, float inheritedAlpha) {
    const float alpha = color.a * inheritedAlpha;
    RectTransform* rt = rectTransform();
    if (alpha <= 0.001f || !rt || !block_) return;
    const TexturePtr& tex = block_->texture();
    if (!tex) return;
    const Rect drawn = RenderedRect();
    const float x0 = drawn.x, top = drawn.y + drawn.h, w = drawn.w, h = drawn.h;
    const Transform& t = transform();
    const Vec2 corners[4] = {t.TransformPoint({x0, top - h, 0}).xy(), t.TransformPoint({x0 + w, top - h, 0}).xy(),
                             t.TransformPoint({x0 + w, top, 0}).xy(), t.TransformPoint({x0, top, 0}).xy()};
    const Color tint = outlineWidth > 0 ? Color::White().WithAlpha(alpha) : color.WithAlpha(alpha);
    renderer.DrawQuad(tex.get(), {}, corners, tint);
}

}  // namespace rv
