#include "engine/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/text/TextBidi.h"

namespace rv {
namespace {

// Characters a line must not start with, and ones it must not end with: closing and opening
// punctuation stay with the Han character they belong to.
bool NoBreakBefore(uint32_t cp) {
    switch (cp) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF1A:
        case 0xFF1B:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x3015:
        case 0x3009:
        case 0x300B:
        case 0x2019:
        case 0x201D:
        case ',':
        case '.':
        case '!':
        case '?':
        case ':':
        case ';':
        case ')':
        case '%': return true;
        default: return false;
    }
}

bool NoBreakAfter(uint32_t cp) {
    switch (cp) {
        case 0xFF08:
        case 0x300C:
        case 0x300E:
        case 0x3010:
        case 0x3014:
        case 0x3008:
        case 0x300A:
        case 0x2018:
        case 0x201C:
        case '(': return true;
        default: return false;
    }
}

bool IsIgnorable(uint32_t cp) { return (cp >= 0x200B && cp <= 0x200F) || cp == 0xFEFF; }

TextAlign Mirrored(TextAlign align, bool rtl) {
    if (!rtl) return align;
    if (align == TextAlign::Left) return TextAlign::Right;
    if (align == TextAlign::Right) return TextAlign::Left;
    return align;
}

int AlignOffset(TextAlign align, int space, int size) {
    switch (align) {
        case TextAlign::Left: return 0;
        case TextAlign::Center: return (space - size) / 2;
        case TextAlign::Right: return space - size;
    }
    return 0;
}

int AlignOffset(TextVerticalAlign align, int space, int size) {
    switch (align) {
        case TextVerticalAlign::Top: return 0;
        case TextVerticalAlign::Middle: return (space - size) / 2;
        case TextVerticalAlign::Bottom: return space - size;
    }
    return 0;
}

// Drops trailing spaces of [begin, end): they hang past the line's end and take no room.
size_t TrimTrailingSpaces(const std::string& s, size_t begin, size_t end) {
    while (end > begin) {
        if (s[end - 1] == ' ') {
            --end;
        } else if (end - begin >= 3 && s.compare(end - 3, 3, "\xE3\x80\x80") == 0) {  // ideographic space
            end -= 3;
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

TextRenderer::TextRenderer(FontRegistry& fonts) : fonts_(fonts) {}

TTF_Font* TextRenderer::FontFor(TextScript script, int pixelSize, bool bold) {
    return probing_ ? fonts_.Probe(script, pixelSize, bold) : fonts_.Get(script, pixelSize, bold);
}

int TextRenderer::MeasureRun(std::string_view utf8, TextScript script, int pixelSize, bool bold) {
    if (utf8.empty()) return 0;
    TTF_Font* font = FontFor(script, pixelSize, bold);
    if (!font) return 0;
    std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

void TextRenderer::Prepare(std::string_view text, const TextStyle& style) {
    paragraphs_.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view piece = text.substr(start, nl - start);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);

        Paragraph p;
        std::string plain(piece);
        std::replace(plain.begin(), plain.end(), '\t', ' ');
        if (style.shapeArabic && text::HasLogicalArabic(plain)) {
            // Joined now, broken into lines in reading order, and each line reordered when it is made.
            auto bidi = std::make_shared<text::BidiParagraph>(plain, style.rtl);
            p.text = bidi->Text();
            p.bidi = std::move(bidi);
        } else {
            p.text = std::move(plain);
        }
        p.runs = text::SplitScriptRuns(p.text);
        if (!p.bidi && style.rtl) {
            // Shaped Arabic from the tables is in visual order: its reading starts at the right end.
            p.fillFromEnd = std::any_of(p.runs.begin(), p.runs.end(),
                                        [](const TextRun& r) { return r.script == TextScript::Arabic; });
        }
        SplitUncovered(p.text, p.runs, style.bold);
        paragraphs_.push_back(std::move(p));
        start = nl + 1;
    }
}

// Digits and punctuation join the run around them, but not every script's font has them (the Han
// font has no Latin digits): those the run's font lacks are drawn in the Latin font instead.
void TextRenderer::SplitUncovered(std::string_view textUtf8, std::vector<TextRun>& runs, bool bold) {
    TTF_Font* latin = fonts_.Probe(TextScript::Latin, 16, bold);
    std::vector<TextRun> out;
    auto append = [&](TextScript script, size_t b, size_t e) {
        if (!out.empty() && out.back().script == script && out.back().end == b)
            out.back().end = e;
        else
            out.push_back({script, b, e});
    };
    for (const TextRun& run : runs) {
        TTF_Font* font = run.script == TextScript::Latin ? nullptr : fonts_.Probe(run.script, 16, bold);
        if (!font || !latin || font == latin || !fonts_.HasFont(run.script, bold)) {
            append(run.script, run.begin, run.end);
            continue;
        }
        size_t pos = run.begin;
        while (pos < run.end) {
            size_t b = pos;
            uint32_t cp = text::DecodeUtf8(textUtf8, pos);
            TextScript script = run.script;
            if (text::ClassifyCodepoint(cp).neutral && !IsIgnorable(cp) && !TTF_GlyphIsProvided32(font, cp) &&
                TTF_GlyphIsProvided32(latin, cp)) {
                script = TextScript::Latin;
            }
            append(script, b, pos);
        }
    }
    runs = std::move(out);
}

TextLayoutResult TextRenderer::Layout(std::string_view text, const TextStyle& style, int boxWidth, int boxHeight) {
    Prepare(text, style);
    int size = std::max(1, style.size);
    TextLayoutResult first = LayoutAt(style, size, boxWidth, boxHeight);
    // Best fit shrinks a word rather than cut it; only at the smallest size may words be cut.
    auto fitsWhole = [](const TextLayoutResult& r) { return r.fits && !r.wordsCut; };
    if (!style.bestFit || fitsWhole(first)) return first;
    // The largest size that fits, found by halving; the sizes tried are measured with fonts that are
    // resized rather than opened, and only the one chosen is laid out with the drawing fonts.
    int lo = std::clamp(style.minSize, 1, size), hi = size - 1, best = lo;
    probing_ = true;
    if (fitsWhole(LayoutAt(style, lo, boxWidth, boxHeight))) {
        ++lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fitsWhole(LayoutAt(style, mid, boxWidth, boxHeight))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    probing_ = false;
    return LayoutAt(style, best, boxWidth, boxHeight);
}

TextLayoutResult TextRenderer::LayoutAt(const TextStyle& style, int pixelSize, int boxWidth, int boxHeight) {
    TextLayoutResult out;
    out.pixelSize = pixelSize;
    int maxWidth = style.wrap ? boxWidth : 0;
    for (const Paragraph& p : paragraphs_) LayoutParagraph(p, style, pixelSize, maxWidth, out);
    for (TextLine& line : out.lines) out.width = std::max(out.width, line.width);
    if (!out.lines.empty()) out.height = out.lines.back().y + out.lines.back().height;
    TextAlign align = Mirrored(style.align, style.rtl);
    for (TextLine& line : out.lines) line.x = AlignOffset(align, out.width, line.width);
    out.fits = (boxWidth <= 0 || out.width <= boxWidth) && (boxHeight <= 0 || out.height <= boxHeight);
    return out;
}

void TextRenderer::LayoutParagraph(const Paragraph& p, const TextStyle& style, int pixelSize, int maxWidth,
                                   TextLayoutResult& out) {
    const std::string& s = p.text;
    if (maxWidth <= 0 || s.empty()) {
        AddLine(p, 0, s.size(), style, pixelSize, out);
        return;
    }
    // Where a line may break: after spaces, and around Han characters.
    std::vector<size_t> cuts{0};
    uint32_t prev = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t at = pos;
        uint32_t cp = text::DecodeUtf8(s, pos);
        if (at > 0) {
            bool afterSpace = text::IsBreakSpace(prev) && !text::IsBreakSpace(cp);
            bool aroundHan = (text::IsHanBreakable(prev) || text::IsHanBreakable(cp)) && !text::IsBreakSpace(cp) &&
                             !NoBreakBefore(cp) && !NoBreakAfter(prev);
            if (afterSpace || aroundHan) cuts.push_back(at);
        }
        prev = cp;
    }
    cuts.push_back(s.size());

    // A unit (text between two cuts) is measured run by run; its width with and without its trailing
    // spaces, which hang past the end of a line.
    auto measure = [&](size_t b, size_t e) {
        int w = 0;
        for (const TextRun& r : p.runs) {
            size_t rb = std::max(b, r.begin), re = std::min(e, r.end);
            if (rb < re) w += MeasureRun(std::string_view(s).substr(rb, re - rb), r.script, pixelSize, style.bold);
        }
        return w;
    };
    // A word wider than the whole line is broken between letters, so it stays inside the rectangle
    // (a long compound in a narrow button). Arabic and Devanagari words are never cut: their letters
    // change shape with their neighbours.
    auto breakableWord = [&](size_t b, size_t e) {
        for (const TextRun& r : p.runs) {
            bool overlaps = r.begin < e && b < r.end;
            if (overlaps && (r.script == TextScript::Arabic || r.script == TextScript::Devanagari)) return false;
        }
        return true;
    };
    std::vector<size_t> fineCuts;
    fineCuts.reserve(cuts.size());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        fineCuts.push_back(cuts[i]);
        size_t e = TrimTrailingSpaces(s, cuts[i], cuts[i + 1]);
        if (measure(cuts[i], e) <= maxWidth || !breakableWord(cuts[i], e)) continue;
        out.wordsCut = true;
        size_t at = cuts[i];
        text::DecodeUtf8(s, at);
        while (at < e) {
            size_t next = at;
            uint32_t cp = text::DecodeUtf8(s, next);
            bool mark = (cp >= 0x0300 && cp <= 0x036F) || IsIgnorable(cp);  // stays on its letter
            if (!mark) fineCuts.push_back(at);
            at = next;
        }
    }
    fineCuts.push_back(s.size());
    cuts.swap(fineCuts);

    size_t units = cuts.size() - 1;
    std::vector<int> full(units), trimmed(units);
    for (size_t i = 0; i < units; ++i) {
        size_t e = TrimTrailingSpaces(s, cuts[i], cuts[i + 1]);
        trimmed[i] = measure(cuts[i], e);
        full[i] = e == cuts[i + 1] ? trimmed[i] : measure(cuts[i], cuts[i + 1]);
    }

    // A line is measured whole before it takes another unit: kerning and rounding across the units'
    // joins can make it a few pixels wider than the sum of its units, and best fit must not see a
    // line run past the width it was given.
    auto lineWidth = [&](size_t b, size_t e) { return measure(b, TrimTrailingSpaces(s, b, e)); };
    if (!p.fillFromEnd) {
        size_t lineStart = 0;
        int width = 0;
        for (size_t i = 0; i < units; ++i) {
            if (i > lineStart &&
                (width + trimmed[i] > maxWidth || lineWidth(cuts[lineStart], cuts[i + 1]) > maxWidth)) {
                AddLine(p, cuts[lineStart], cuts[i], style, pixelSize, out);
                lineStart = i;
                width = 0;
            }
            width += full[i];
        }
        AddLine(p, cuts[lineStart], s.size(), style, pixelSize, out);
    } else {
        // Visual order of a right-to-left paragraph: its first words are at the end of the string, so
        // the first line is filled from there, leftwards.
        size_t lineEnd = units;  // one past the line's last unit
        int width = 0;
        for (size_t i = units; i-- > 0;) {
            if (i + 1 == lineEnd) {
                width = trimmed[i];
                continue;
            }
            if (width + full[i] > maxWidth || lineWidth(cuts[i], cuts[lineEnd]) > maxWidth) {
                AddLine(p, cuts[i + 1], cuts[lineEnd], style, pixelSize, out);
                lineEnd = i + 1;
                width = trimmed[i];
            } else {
                width += full[i];
            }
        }
        AddLine(p, 0, cuts[lineEnd], style, pixelSize, out);
    }
}

void TextRenderer::AddLine(const Paragraph& p, size_t begin, size_t end, const TextStyle& style, int pixelSize,
                           TextLayoutResult& out) {
    end = TrimTrailingSpaces(p.text, begin, end);
    TTF_Font* latin = FontFor(TextScript::Latin, pixelSize, style.bold);
    if (!latin) return;  // no font at all: logged by the registry, nothing to draw
    const std::string* lineText = &p.text;
    const std::vector<TextRun>* lineRuns = &p.runs;
    std::string visual;
    std::vector<TextRun> visualRuns;
    if (p.bidi) {
        // Broken in reading order; now this line alone goes into visual order.
        visual = p.bidi->VisualLine(begin, end);
        visualRuns = text::SplitScriptRuns(visual);
        SplitUncovered(visual, visualRuns, style.bold);
        lineText = &visual;
        lineRuns = &visualRuns;
        begin = 0;
        end = visual.size();
    }
    TextLine line;
    int descent = 0;
    auto useMetrics = [&](TTF_Font* font) {
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
        descent = std::max(descent, -TTF_FontDescent(font));
    };
    // Every line is at least as tall as the Latin font's, so lines in different languages sit alike.
    useMetrics(latin);
    for (const TextRun& r : *lineRuns) {
        size_t rb = std::max(begin, r.begin), re = std::min(end, r.end);
        if (rb >= re) continue;
        TTF_Font* font = FontFor(r.script, pixelSize, style.bold);
        if (!font) continue;
        TextSegment seg;
        seg.script = r.script;
        seg.text = lineText->substr(rb, re - rb);
        int h = 0;
        if (TTF_SizeUTF8(font, seg.text.c_str(), &seg.width, &h) != 0) continue;
        seg.x = line.width;
        line.width += seg.width;
        // The Arabic font reserves room for stacks of marks that game texts never use (its line is
        // half again as tall as the Latin one); its letters keep to the Latin line, and what ink
        // reaches past it still lands in the image (see Render).
        if (r.script != TextScript::Arabic) useMetrics(font);
        line.segments.push_back(std::move(seg));
    }
    line.height = line.ascent + descent;
    if (!out.lines.empty()) {
        const TextLine& last = out.lines.back();
        line.y = last.y + std::max(1, static_cast<int>(std::lround(last.height * style.lineSpacing)));
    }
    out.lines.push_back(std::move(line));
}

void TextRenderer::Render(const TextLayoutResult& layout, const TextStyle& style, int boxWidth, int boxHeight,
                          TextImage& out) {
    out.pixelSize = layout.pixelSize;
    out.offsetX = AlignOffset(Mirrored(style.align, style.rtl), boxWidth, layout.width);
    out.offsetY = AlignOffset(style.verticalAlign, boxHeight, layout.height);
    out.width = out.height = 0;
    out.rgba.clear();
    if (layout.width <= 0 || layout.height <= 0) return;

    // Each segment drawn on its own, placed on its line's baseline.
    struct Placed {
        SDL_Surface* glyphs;
        int left, top;
    };
    std::vector<Placed> placed;
    int minX = 0, minY = 0, maxX = layout.width, maxY = layout.height;  // the layout box, grown by ink
    const SDL_Color white{255, 255, 255, 255};
    for (const TextLine& line : layout.lines) {
        for (const TextSegment& seg : line.segments) {
            TTF_Font* font = fonts_.Get(seg.script, layout.pixelSize, style.bold);
            if (!font || seg.text.empty()) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, seg.text.c_str(), white);
            if (!glyphs) continue;  // only spaces, or nothing the font can draw
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(glyphs);
                glyphs = converted;
                if (!glyphs) continue;
            }
            Placed p{glyphs, line.x + seg.x, line.y + line.ascent - TTF_FontAscent(font)};
            for (int y = 0; y < glyphs->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glyphs->pixels) +
                                                                    static_cast<size_t>(y) * glyphs->pitch);
                for (int x = 0; x < glyphs->w; ++x) {
                    if ((row[x] >> 24) == 0) continue;
                    minX = std::min(minX, p.left + x);
                    maxX = std::max(maxX, p.left + x + 1);
                    minY = std::min(minY, p.top + y);
                    maxY = std::max(maxY, p.top + y + 1);
                }
            }
            placed.push_back(p);
        }
    }

    // Room for the rim on every side.
    const int rim = std::max(0, style.outline);
    minX -= rim;
    minY -= rim;
    maxX += rim;
    maxY += rim;
    out.width = maxX - minX;
    out.height = maxY - minY;
    out.offsetX += minX;
    out.offsetY += minY;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Glyph coverage goes into alpha; every pixel carries the text colour, so filtering at the
    // edges never darkens it.
    for (const Placed& p : placed) {
        for (int y = 0; y < p.glyphs->h; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(p.glyphs->pixels) +
                                                                static_cast<size_t>(y) * p.glyphs->pitch);
            uint8_t* dst = out.rgba.data() + static_cast<size_t>(p.top + y - minY) * out.width * 4;
            for (int x = 0; x < p.glyphs->w; ++x) {
                uint8_t a = static_cast<uint8_t>(src[x] >> 24);
                if (a == 0) continue;
                uint8_t& da = dst[(p.left + x - minX) * 4 + 3];
                da = std::max(da, a);
            }
        }
        SDL_FreeSurface(p.glyphs);
    }
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    uint8_t r = channel(style.color.r), g = channel(style.color.g), b = channel(style.color.b);
    float alpha = math::Clamp01(style.color.a);
    if (rim > 0) {
        AddOutline(out, rim, style.color, style.outlineColor);
        return;
    }
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = r;
        out.rgba[i + 1] = g;
        out.rgba[i + 2] = b;
        if (alpha < 1.0f) out.rgba[i + 3] = static_cast<uint8_t>(std::lround(out.rgba[i + 3] * alpha));
    }
}

void TextRenderer::AddOutline(TextImage& image, int rim, Color fill, Color rimColor) {
    const int w = image.width, h = image.height;
    // The rim's coverage: every letter pixel spreads over a disc of the rim's radius, its edge
    // softened over one pixel. Only pixels at a letter's edge need to spread: a point within the
    // radius of an inner pixel is inside the letter or within the radius of an edge pixel.
    struct Reach {
        int dx, dy;
        float weight;
    };
    std::vector<Reach> disc;
    const float radius = float(rim);
    for (int dy = -rim - 1; dy <= rim + 1; ++dy)
        for (int dx = -rim - 1; dx <= rim + 1; ++dx) {
            const float weight = math::Clamp01(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    auto coverage = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return image.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
    };
    std::vector<float> rimCover(static_cast<size_t>(w) * h, 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int a = coverage(x, y);
            if (a == 0) continue;
            if (a == 255 && coverage(x - 1, y) == 255 && coverage(x + 1, y) == 255 && coverage(x, y - 1) == 255 &&
                coverage(x, y + 1) == 255)
                continue;
            const float fa = float(a) / 255.0f;
            for (const Reach& k : disc) {
                const int tx = x + k.dx, ty = y + k.dy;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                float& c = rimCover[static_cast<size_t>(ty) * w + tx];
                c = std::max(c, fa * k.weight);
            }
        }
    // The letters over their rim, in straight alpha.
    const float fillAlpha = math::Clamp01(fill.a), rimAlpha = math::Clamp01(rimColor.a);
    for (size_t i = 0, n = rimCover.size(); i < n; ++i) {
        uint8_t* px = image.rgba.data() + i * 4;
        const float a = float(px[3]) / 255.0f * fillAlpha;
        const float o = std::max(rimCover[i], float(px[3]) / 255.0f) * rimAlpha * (1 - a);
        const float total = a + o;
        if (total <= 0) {
            // Clear pixels carry the rim's colour, so filtering at the rim's edge never darkens it.
            px[0] = static_cast<uint8_t>(std::lround(math::Clamp01(rimColor.r) * 255.0f));
            px[1] = static_cast<uint8_t>(std::lround(math::Clamp01(rimColor.g) * 255.0f));
            px[2] = static_cast<uint8_t>(std::lround(math::Clamp01(rimColor.b) * 255.0f));
            continue;
        }
        auto mix = [&](float f, float c) {
            return static_cast<uint8_t>(std::lround(math::Clamp01((f * a + c * o) / total) * 255.0f));
        };
        px[0] = mix(fill.r, rimColor.r);
        px[1] = mix(fill.g, rimColor.g);
        px[2] = mix(fill.b, rimColor.b);
        px[3] = static_cast<uint8_t>(std::lround(math::Clamp01(total) * 255.0f));
    }
}

void TextRenderer::Draw(std::string_view text, const TextStyle& style, int boxWidth, int boxHeight, TextImage& out) {
    Render(Layout(text, style, boxWidth, boxHeight), style, boxWidth, boxHeight, out);
}

}  // namespace rv
