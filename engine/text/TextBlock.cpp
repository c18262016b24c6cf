#include "engine/text/TextBlock.h"

namespace rv {

TextBlock::TextBlock(FontRegistry& fonts) : renderer_(fonts) {}

bool TextBlock::Set(std::string_view text, const TextStyle& style, int boxWidth, int boxHeight) {
    if (valid_ && text == text_ && style == style_ && boxWidth == boxWidth_ && boxHeight == boxHeight_) return false;
    text_.assign(text);
    style_ = style;
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;
    layout_ = renderer_.Layout(text_, style_, boxWidth_, boxHeight_);
    renderer_.Render(layout_, style_, boxWidth_, boxHeight_, image_);
    if (image_.Empty()) {
        texture_.reset();
    } else if (texture_) {
        texture_->SetPixels(image_.width, image_.height, image_.rgba.data());
    } else {
        texture_ = Texture::FromPixels(image_.width, image_.height, image_.rgba.data());
    }
    valid_ = true;
    ++renderCount_;
    return true;
}

void TextBlock::Invalidate() { valid_ = false; }

}  // namespace rv
