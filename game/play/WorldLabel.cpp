#include "game/play/WorldLabel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/TextImage.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/TextStyle.h"
#include "game/core/Utilities.h"

namespace rovanta {

namespace {
// Pixels of the rendered line's em; the sprite is scaled to lineHeight whatever this is.
constexpr int kPixelSize = 72;
}  // namespace

void WorldLabel::Refresh() {
    const std::string text = Utilities::LocalizedString(textKey.c_str());
    if (text == shown_) return;
    shown_ = text;
    auto* sr = gameObject().GetComponent<rv::SpriteRenderer>();
    if (!sr) sr = &gameObject().AddComponent<rv::SpriteRenderer>();
    rv::TextStyle style;
    style.size = kPixelSize;
    style.bold = true;
    style.color = color;
    style.wrap = false;
    rv::TextImage image;
    rv::TextRenderer().Draw(text, style, 0, 0, image);
    if (image.Empty()) {
        sr->sprite = nullptr;
        return;
    }
    const float height = lineHeight * float(image.height) / float(kPixelSize);
    const float width = height * float(image.width) / float(image.height);
    sr->sprite = rv::Sprite::CreateSized(rv::Texture::FromPixels(image.width, image.height, image.rgba.data()),
                                         {width, height});
    sr->sortingLayer = rv::SortingLayer::Midground;
    sr->sortingOrder = sortingOrder;
}

}  // namespace rovanta
