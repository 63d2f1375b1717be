/*
 * Turns parsed runs into positioned quads and caret stops in several passes over one flat list of
 * items. Runs first become items with advances, then the items are split greedily into lines,
 * which are index ranges into that list. Line boxes are measured next, overflowing lines dropped
 * and perhaps ended with an ellipsis, and finally alignment offsets are applied while quads and
 * carets are written. The order matters: dropping lines needs their heights, and alignment needs
 * the final widths and total height.
 */
#include "text/TextLayout.h"

#include <cmath>

#include "text/Utf8.h"
#include "uikit/UISprite.h"

namespace ww {

namespace {

struct Item {
    enum Kind { Glyph, Sprite, Break } kind = Glyph;
    char32_t cp = 0;
    int px = 0;
    float advance = 0;
    Color color;
    size_t source = 0;
    // Kept while further glyphs are fetched, so it relies on FontLibrary not moving glyphs during
    // a layout.
    const FontLibrary::Glyph* glyph = nullptr;
    int sprite = -1;
};

struct Line {
    // Half-open range; begin == end is an empty line.
    size_t begin = 0, end = 0;  // items
    float width = 0, ascent = 0, height = 0, top = 0;
};

}  // namespace

// Rounds to the nearest pixel but never below 1: size 36 at scale 1.5 gives 54.
int TextPixelSize(float size, float scale) {
    return std::max(1, static_cast<int>(std::lround(size * scale)));
}

TextLayoutResult LayoutText(FontLibrary& fonts, const std::vector<TextRun>& runs, size_t sourceLength,
                            const TextLayoutInput& in) {
    TextLayoutResult out;
    std::vector<Item> items;
    int cells = 0;
    float cellAspect = 1;
    if (in.spriteSheet && in.spriteSheet->region.height > 0) {
        // The cell count comes from the strip's proportions: 500 by 64 gives 7.8, rounded to 8
        // cells, and an aspect of 62.5 / 64. Dividing by the rounded count makes the cells cover
        // the strip exactly.
        cells = std::max(
            1, static_cast<int>(std::lround(in.spriteSheet->region.width / in.spriteSheet->region.height)));
        cellAspect = in.spriteSheet->region.width / cells / in.spriteSheet->region.height;
    }
    int basePx = 0;
    for (const TextRun& r : runs) {
        int px = TextPixelSize(r.size, in.scale);
        if (!basePx) basePx = px;
        if (r.kind == TextRun::Kind::LineBreak) {
            Item it;
            it.kind = Item::Break;
            it.px = px;
            it.source = r.source;
            items.push_back(it);
        } else if (r.kind == TextRun::Kind::Sprite) {
            Item it;
            it.kind = Item::Sprite;
            it.px = px;
            it.sprite = r.sprite;
            it.source = r.source;
            it.color = Color(1, 1, 1, r.color.a);  // icons keep their own colours
            FontLibrary::Metrics m = fonts.GetMetrics(in.fontId, px);
            // The last term is spacing of 8% of the pixel size; the quad is later shifted by half
            // of it, leaving equal gaps on both sides.
            it.advance = (m.ascent - m.descent) * 0.95f * cellAspect + px * 0.08f;
            items.push_back(it);
        } else {
            // Starts over with each run, so a pair split by a colour or size change is not kerned
            // together.
            char32_t prev = 0;
            for (size_t i = 0; i < r.text.size();) {
                size_t at = i;
                Item it;
                it.cp = utf8::Next(r.text, i);
                it.px = px;
                it.color = r.color;
                it.source = r.source + at;
                it.glyph = &fonts.GetGlyph(in.fontId, px, it.cp);
                it.advance = it.glyph->advance + fonts.Kerning(in.fontId, px, prev, it.cp);
                prev = it.cp;
                items.push_back(it);
            }
        }
    }
    // With no runs at all, an empty line still needs a height; 36 matches the parser's default
    // base size.
    if (!basePx) basePx = TextPixelSize(36, in.scale);

    // Greedy line breaking; a break opportunity is after a space and on either side of an ideograph.
    std::vector<Line> lines;
    bool wrap = in.wrap && in.width > 0;
    size_t i = 0;
    // The second condition gives empty text one empty line, so lines.back() is valid later and an
    // empty field still has a caret stop.
    while (i < items.size() || lines.empty()) {
        Line line;
        line.begin = i;
        float x = 0;
        // Index of the item that would start the next line; a value not above line.begin means no
        // break has been found.
        size_t lastBreak = 0;
        bool hard = false;
        while (i < items.size()) {
            const Item& it = items[i];
            if (it.kind == Item::Break) {
                hard = true;
                break;
            }
            // Tested before the overflow check so that an ideograph which does not fit can itself
            // move to the next line.
            if (it.kind == Item::Glyph && utf8::BreaksAnywhere(it.cp) && i > line.begin) lastBreak = i;
            // With advances of 10 and a width of 45, "aaa bbb" overflows at item 4. The break
            // noted after the space is also 4, so the line is items 0 to 3. Requiring i >
            // line.begin puts at least one item on a line, without which a box narrower than a
            // glyph would loop forever.
            if (wrap && x + it.advance > in.width + 0.01f && i > line.begin) {
                if (lastBreak > line.begin) i = lastBreak;
                break;
            }
            x += it.advance;
            if (it.kind == Item::Glyph && (it.cp == ' ' || utf8::BreaksAnywhere(it.cp))) lastBreak = i + 1;
            if (it.kind == Item::Sprite) lastBreak = i + 1;
            ++i;
        }
        line.end = i;
        lines.push_back(line);
        if (hard) {
            ++i;                                             // the break item itself
            if (i == items.size()) lines.push_back({i, i});  // a trailing break opens an empty line
        } else {
            // Spaces left over at a wrap are swallowed so that the next line does not start
            // indented. After a hard break they are kept.
            while (i < items.size() && items[i].kind == Item::Glyph && items[i].cp == ' ')
                ++i;
        }
        if (i >= items.size()) break;
    }

    // Line boxes.
    float y = 0;
    for (Line& l : lines) {
        float trailing = 0, w = 0;
        float ascent = 0, skip = 0;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            FontLibrary::Metrics m = fonts.GetMetrics(in.fontId, it.px);
            ascent = std::max(ascent, m.ascent);
            skip = std::max(skip, m.lineSkip);
            w += it.advance;
            // Any other item resets this, so only spaces at the very end count. They are left out
            // of the width and do not push right-aligned or centred text aside.
            trailing = it.kind == Item::Glyph && it.cp == ' ' ? trailing + it.advance : 0;
        }
        if (l.begin == l.end) {
            // An empty line takes its height from the break that ends it, or from the first run's
            // size when it is the last line.
            int px = l.begin < items.size() ? items[l.begin].px : basePx;
            FontLibrary::Metrics m = fonts.GetMetrics(in.fontId, px);
            ascent = m.ascent;
            skip = m.lineSkip;
        }
        l.width = w - trailing;
        l.ascent = ascent;
        l.height = skip * in.lineSpacing;
        l.top = y;
        y += l.height;
    }

    // Vertical overflow.
    if (in.overflow != TextOverflow::Overflow && in.height > 0) {
        size_t keep = lines.size();
        while (keep > 1 && lines[keep - 1].top + lines[keep - 1].height > in.height + 0.5f)
            --keep;
        if (keep < lines.size()) {
            out.truncated = true;
            lines.resize(keep);
            if (in.overflow == TextOverflow::Ellipsis && !lines.empty()) {
                Line& last = lines.back();
                // Copied from the last visible item so the ellipsis inherits its size, colour and
                // source byte.
                Item dots = items[last.end > last.begin ? last.end - 1 : 0];
                dots.kind = Item::Glyph;
                dots.cp = 0x2026;
                dots.glyph = &fonts.GetGlyph(in.fontId, dots.px, dots.cp);
                dots.advance = dots.glyph->advance;
                // With a width of 100, a line of 95 and dots of 12, removing an item of 10 leaves
                // 85 + 12 = 97, which fits.
                while (last.end > last.begin && wrap && last.width + dots.advance > in.width) {
                    last.width -= items[last.end - 1].advance;
                    --last.end;
                }
                // Later items shift by one, which is harmless because the lines that indexed them
                // are already gone.
                items.insert(items.begin() + last.end, dots);
                ++last.end;
                last.width += dots.advance;
            }
        }
    }
    float total = 0, widest = 0;
    for (const Line& l : lines) {
        total = l.top + l.height;
        widest = std::max(widest, l.width);
    }
    out.width = widest;
    out.height = total;
    out.lines = static_cast<int>(lines.size());

    Vec2 align = AnchorFractions(in.alignment);
    // An unset dimension falls back to the text's own extent, which makes the block's offset on
    // that axis zero.
    float boxW = in.width > 0 ? in.width : widest;
    float boxH = in.height > 0 ? in.height : total;
    // Negative when the text is taller than the box: 140 in 100 with a fraction of 0.5 gives -20,
    // so it sticks out equally above and below.
    float offsetY = (boxH - total) * align.y;
    for (const Line& l : lines) {
        float x = (boxW - l.width) * align.x;
        float top = l.top + offsetY;
        float baseline = top + l.ascent;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            FontLibrary::Metrics m = fonts.GetMetrics(in.fontId, it.px);
            // Recorded before the drawing tests, so spaces and undrawn items get a stop too.
            out.carets.push_back({it.source, x, top, l.height});
            if (it.kind == Item::Glyph && it.glyph && it.glyph->width > 0) {
                out.quads.push_back({it.glyph->texture,
                                     it.glyph->page,
                                     {x, baseline - m.ascent, it.glyph->width, it.glyph->height},
                                     it.glyph->uv,
                                     it.color,
                                     false});
            } else if (it.kind == Item::Sprite && in.spriteSheet && it.sprite >= 0 && it.sprite < cells) {
                const UISprite& s = *in.spriteSheet;
                float h = (m.ascent - m.descent) * 0.95f, w = h * cellAspect;
                Rect cell = s.UvRect();
                float cw = cell.width / cells;
                out.quads.push_back({s.texture,
                                     s.engineTexture,
                                     {x + it.px * 0.04f, baseline - m.ascent + (m.height - h) * 0.5f, w, h},
                                     {cell.x + cw * it.sprite, cell.y, cw, cell.height},
                                     it.color,
                                     true});
            }
            x += it.advance;
        }
        size_t endSource = l.end < items.size() ? items[l.end].source : sourceLength;
        // The last kept line ends at the end of the source, so a caret past a cut or after
        // trailing tags still finds a stop.
        if (&l == &lines.back()) endSource = sourceLength;
        out.carets.push_back({endSource, x, top, l.height});
    }
    return out;
}

}  // namespace ww
