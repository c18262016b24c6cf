#pragma once
// A text that is drawn again only when something that shows changed: it keeps the last text, style
// and rectangle with their texture, so setting the same text every frame costs one string compare.
// Labels on canvases and texts in the world (a "+1" over a pickup) hold one each.
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/text/TextImage.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/TextStyle.h"

namespace rv {

class TextBlock {
public:
    explicit TextBlock(FontRegistry& fonts = FontRegistry::Shared());

    /// The most of a text that is drawn, in bytes: no screen of the game shows more, and each
    /// character costs kilobytes while it is laid out (a damaged table's two-million-character text
    /// took 8.5 GB). A longer text is drawn cut at a character's end, with an ellipsis.
    static constexpr size_t kMaxDrawnBytes = 2048;

    /// Sets what to show in a rectangle of `boxWidth` x `boxHeight` pixels (0: unbounded). Renders
    /// again only when the text, style or rectangle differs from the last call; true when it did.
    bool Set(std::string_view text, const TextStyle& style, int boxWidth = 0, int boxHeight = 0);
    /// Forgets the image, so the next Set renders even with the same values.
    void Invalidate();

    /// The text as it was set (before any cut).
    const std::string& Text() const { return text_; }
    const TextStyle& Style() const { return style_; }
    /// The size and place of the last render (empty before the first). Its pixels are in texture()
    /// only: the image's rgba is left empty once they are uploaded.
    const TextImage& Image() const { return image_; }
    /// The layout of the last render: lines, runs and the size best fit chose.
    const TextLayoutResult& Layout() const { return layout_; }
    /// Renders so far; tests use it to check that unchanged texts are not drawn again.
    int RenderCount() const { return renderCount_; }
    /// The image as a texture for the renderer (null while the text draws nothing). The same texture
    /// is kept across renders, its pixels replaced.
    const TexturePtr& texture() const { return texture_; }

private:
    TextRenderer renderer_;
    std::string text_;
    TextStyle style_;
    int boxWidth_ = 0, boxHeight_ = 0;
    bool valid_ = false;
    TextImage image_;
    TextLayoutResult layout_;
    TexturePtr texture_;
    int renderCount_ = 0;
    bool cutLogged_ = false;
};

}  // namespace rv
