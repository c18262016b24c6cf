#include "engine/text/TextBlock.h"

#include "engine/core/Log.h"

namespace rv {

TextBlock::TextBlock(FontRegistry& fonts) : renderer_(fonts) {}

bool TextBlock::Set(std::string_view text, const TextStyle& style, int boxWidth, int boxHeight) {
    if (valid_ && text == text_ && style == style_ && boxWidth == boxWidth_ && boxHeight == boxHeight_) return false;
    text_.assign(text);
    style_ = style;
    boxWidth_ = boxWidth;
    boxHeight_ = boxHeight;
    std::string_view drawn = text_;
    std::string cut;
    if (drawn.size() > kMaxDrawnBytes) {
        size_t end = kMaxDrawnBytes;
        while (end > 0 && (static_cast<unsigned char>(drawn[end]) & 0xC0) == 0x80) --end;  // a character's start
        cut.assign(drawn.substr(0, end)).append("\u2026");
        drawn = cut;
        if (!cutLogged_) {
            cutLogged_ = true;
            RV_LOG_WARN("TEXT", "a text of %zu bytes is drawn cut to its first %zu", text_.size(), end);
        }
    }
    layout_ = renderer_.Layout(drawn, style_, boxWidth_, boxHeight_);
    renderer_.Render(layout_, style_, boxWidth_, boxHeight_, image_);
    if (image_.Empty()) {
        texture_.reset();
    } else if (texture_) {
        texture_->SetPixels(image_.width, image_.height, image_.rgba.data());
    } else {
        texture_ = Texture::FromPixels(image_.width, image_.height, image_.rgba.data());
    }
    // The texture holds the pixels from here on (outlines included); a copy beside it would only
    // double what every label costs while the screen shows it.
    std::vector<uint8_t>().swap(image_.rgba);
    valid_ = true;
    ++renderCount_;
    return true;
}

void TextBlock::Invalidate() { valid_ = false; }

}  // namespace rv
