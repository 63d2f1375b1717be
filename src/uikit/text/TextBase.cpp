/*
 * Lays out a UI text component's string and draws it as quads, keeping each layout until one of
 * its inputs changes. PreferredSize and Populate both go through Layout, which parses the
 * marked-up text, lays the runs out in raster pixels and stores the result in the cache it is
 * handed. Both then divide by the canvas scale to return to canvas units. The line, quad and
 * truncation queries read the drawing cache, so they describe the last Populate and not a
 * measurement.
 */
#include "uikit/TextBase.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "text/FontLibrary.h"
#include "text/TextLayout.h"
#include "uikit/Canvas.h"
#include "uikit/UITransform.h"
#include "uikit/UIDrawList.h"
#include "uikit/UIStage.h"

namespace ww {

struct TextBase::Cache {
    Key key;
    bool valid = false;
    TextLayoutResult result;
};

// Measuring and drawing ask for different boxes, so each has its own slot and neither pushes out
// the other's layout.
TextBase::TextBase() : m_draw(std::make_unique<Cache>()), m_measure(std::make_unique<Cache>()) {}
TextBase::~TextBase() = default;

void TextBase::Reflect(Reflector& r) {
    UIVisual::Reflect(r);
    r.Field("text", text);
    r.Field("font", font);
    r.Field("fontSize", fontSize, 0.0f, 10000.0f);
    ReflectTextAnchor(r, "alignment", alignment);
    r.Field("wrap", wrap);
    r.Field("lineSpacing", lineSpacing);
    r.Enum("overflow", overflow, {"Overflow", "Truncate", "Ellipsis"});
    r.Field("richText", richText);
}

float TextBase::RasterScale() const {
    UITransform* rt = GetUITransform();
    Canvas* c = rt ? rt->GetCanvas() : nullptr;
    return c ? c->ScaleFactor() : 1.0f;
}

const TextLayoutResult& TextBase::Layout(UIStage& ui, Cache& cache, float width, float height, bool wrapping,
                                         float scale) {
    const UISprite* sheet = AllowsSprites() && richText ? SpriteSheet(ui) : nullptr;
    Key key{text,
            font,
            fontSize,
            width,
            height,
            lineSpacing,
            scale,
            color,
            static_cast<int>(alignment),
            static_cast<int>(overflow),
            wrapping,
            richText,
            sheet};
    // The reference points into the cache: the next call on the same cache with other inputs
    // overwrites what it refers to.
    if (cache.valid && cache.key == key) return cache.result;
    ++m_layouts;
    RichTextOptions opt;
    opt.tags = richText;
    opt.sprites = AllowsSprites();
    opt.baseSize = fontSize > 0 && std::isfinite(fontSize) ? std::min(fontSize, 1000.0f) : 1;
    opt.baseColor = color;
    auto runs = ParseRichText(text, opt);
    TextLayoutInput in;
    in.fontId = ui.Fonts().FontId(font);
    in.scale = scale;
    in.width = width * scale;
    in.height = height * scale;
    in.wrap = wrapping;
    in.lineSpacing = lineSpacing;
    in.alignment = alignment;
    in.overflow = static_cast<TextOverflow>(overflow);
    in.spriteSheet = sheet;
    cache.result = LayoutText(ui.Fonts(), runs, text.size(), in);
    cache.key = std::move(key);
    cache.valid = true;
    return cache.result;
}

Vec2 TextBase::PreferredSize(UIStage& ui, float width) {
    float scale = RasterScale();
    // Unwrapped width first; the height is that of the lines at the width the layout will give.
    const TextLayoutResult& free = Layout(ui, *m_measure, 0, 0, false, scale);
    // w is copied out before the wrapped call replaces what free refers to. With w 300 and width
    // 200 the result is 300 wide and as high as the lines wrapped at 200.
    float w = free.width / scale;
    if (!wrap || width <= 0 || width >= w) return {w, free.height / scale};
    const TextLayoutResult& wrapped = Layout(ui, *m_measure, width, 0, true, scale);
    return {w, wrapped.height / scale};
}

void TextBase::Populate(UIDrawList& out, UIStage& ui, const Rect& rect) {
    float scale = RasterScale();
    const TextLayoutResult& r = Layout(ui, *m_draw, rect.width, rect.height, wrap, scale);
    Color tint = StateTint();
    float inv = 1.0f / scale;
    for (const TextQuad& q : r.quads) {
        if (!q.texture) continue;
        float h = q.box.height * inv;
        // Layout y runs down from the top, rect y runs up. In a rect from 0 to 100 at scale 2, a
        // box at y 20 and 40 high becomes 20 high with its lower edge at 100 - 10 - 20 = 70.
        Rect local{rect.x + q.box.x * inv, rect.YMax() - q.box.y * inv - h, q.box.width * inv, h};
        // The tint is applied here and is not part of the key, so a state change needs no new
        // layout.
        out.Quad(q.texture, local, q.uv, q.color * tint);
    }
    if (m_caretVisible && m_caretByte >= 0) {
        const CaretStop* stop = nullptr;
        // Takes the last stop at or before the caret byte: with stops at 0, 3 and 6, byte 4 picks
        // 3. Of equal sources the later stop wins.
        for (const CaretStop& c : r.carets)
            if (c.source <= static_cast<size_t>(m_caretByte) && (!stop || c.source >= stop->source))
                stop = &c;
        float x = stop ? stop->x : 0, top = stop ? stop->top : 0;
        float h = stop ? stop->height : fontSize * scale;
        Rect caret{rect.x + x * inv, rect.YMax() - (top + h) * inv, std::max(2.0f, 3 * inv), h * inv};
        out.Quad(nullptr, caret, {0, 0, 1, 1}, color * tint);
    }
}

int TextBase::LineCount() const {
    return m_draw->valid ? m_draw->result.lines : 0;
}
size_t TextBase::QuadCount() const {
    return m_draw->valid ? m_draw->result.quads.size() : 0;
}
bool TextBase::Truncated() const {
    return m_draw->valid && m_draw->result.truncated;
}

}  // namespace ww
