/*
 * Draws text placed in the world, laid out at the resolution it has on screen. Draw works out a
 * raster scale from the camera and the node, lays the text out again if that scale or a field
 * differs from the cached copy, then emits the quads in local units under the node's transform.
 * The box is centred on the node's origin. WorldBounds works from the fields alone and needs no
 * layout, while the counts come from the last Draw.
 */
#include "uikit/WorldText.h"

#include <cmath>

#include "engine/DrawContext.h"
#include "engine/Reflect.h"
#include "text/FontLibrary.h"
#include "text/TextLayout.h"
#include "uikit/UIStage.h"

namespace ww {

// Copies of the fields the layout was made from, beside its result. Draw compares them one by one,
// so a new field that affects layout must be added here, to that test and to the assignments after
// it.
struct WorldText::Cache {
    std::string text, font, sheet;
    float fontSize = 0, lineSpacing = 0, scale = 0;
    Vec2 size;
    Color color;
    int alignment = -1;
    bool wrap = false, richText = false, valid = false;
    TextLayoutResult result;
};

WorldText::WorldText() : m_cache(std::make_unique<Cache>()) {}
WorldText::~WorldText() = default;

void WorldText::Reflect(Reflector& r) {
    ReflectRenderer(r);
    r.Field("text", text);
    r.Field("font", font);
    r.Field("fontSize", fontSize, 0.0f, 1000.0f);
    r.Field("color", color);
    ReflectTextAnchor(r, "alignment", alignment);
    r.Field("size", size);
    r.Field("wrap", wrap);
    r.Field("lineSpacing", lineSpacing);
    r.Field("richText", richText);
    r.Field("spriteSheet", spriteSheet);
}

bool WorldText::WorldBounds(Rect& out) const {
    // Empty text or a box without area has no bounds, and out is left untouched.
    if (text.empty() || size.x <= 0 || size.y <= 0) return false;
    Affine2 m = LocalToWorld();
    // Text may overflow its box downwards and sideways; a generous margin keeps it from being culled early.
    Vec2 h{size.x, size.y * 2};
    // These are half extents, so a 4 x 2 box is reported as 8 x 8 around its centre. All four
    // corners are transformed because a rotated node can have its extremes at any of them.
    Vec2 c[4] = {m.Apply({-h.x, -h.y}), m.Apply({h.x, -h.y}), m.Apply({h.x, h.y}), m.Apply({-h.x, h.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

void WorldText::Draw(DrawContext& ctx) {
    UIStage& ui = UIStage::Of(GetEngine());
    Affine2 local = LocalToWorld();
    const Affine2& w2s = ctx.WorldToScreen();
    // Raster pixels per local unit, rounded so a slowly zooming camera does not re-rasterise every frame.
    float scale = std::sqrt(w2s.a * w2s.a + w2s.b * w2s.b) * std::sqrt(local.a * local.a + local.b * local.b);
    // A scale of 49.6 becomes 50, and anything below 1 becomes 1. The same rounded value is
    // divided out below, so rounding alters the raster resolution and not the size in the world.
    scale = std::max(1.0f, std::round(scale));
    Cache& c = *m_cache;
    if (!c.valid || c.text != text || c.font != font || c.sheet != spriteSheet || c.fontSize != fontSize ||
        c.lineSpacing != lineSpacing || c.scale != scale || !(c.size == size) || !(c.color == color) ||
        c.alignment != static_cast<int>(alignment) || c.wrap != wrap || c.richText != richText) {
        RichTextOptions opt;
        opt.tags = richText;
        // A zero, negative or non-finite size falls back to a tiny positive one.
        opt.baseSize = fontSize > 0 && std::isfinite(fontSize) ? fontSize : 0.01f;
        opt.baseColor = color;
        TextLayoutInput in;
        in.fontId = ui.Fonts().FontId(font);
        in.scale = scale;
        in.width = size.x * scale;
        in.height = size.y * scale;
        in.wrap = wrap;
        in.lineSpacing = lineSpacing;
        in.alignment = alignment;
        in.spriteSheet = richText ? ui.GetSprite(spriteSheet) : nullptr;
        c.result = LayoutText(ui.Fonts(), ParseRichText(text, opt), text.size(), in);
        c.text = text, c.font = font, c.sheet = spriteSheet;
        c.fontSize = fontSize, c.lineSpacing = lineSpacing, c.scale = scale, c.size = size, c.color = color;
        c.alignment = static_cast<int>(alignment), c.wrap = wrap, c.richText = richText, c.valid = true;
    }
    ctx.SetTransform(local);
    // Layout positions count from the box's top left with y down: for a 4 x 2 box that corner is
    // (-2, 1), and at scale 50 a quad at y 25 has its upper edge at 1 - 0.5 = 0.5.
    float inv = 1.0f / scale, left = -size.x * 0.5f, top = size.y * 0.5f;
    for (const TextQuad& q : c.result.quads) {
        if (!q.page) continue;
        float x0 = left + q.box.x * inv, x1 = x0 + q.box.width * inv;
        float y1 = top - q.box.y * inv, y0 = y1 - q.box.height * inv;
        Vec2 pos[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        // Same corner order as pos, from the lower left; the lower corners take the larger v
        // because texture rows run downwards.
        Vec2 uv[4] = {
            {q.uv.x, q.uv.YMax()}, {q.uv.XMax(), q.uv.YMax()}, {q.uv.XMax(), q.uv.y}, {q.uv.x, q.uv.y}};
        ctx.SetTexture(q.page, BlendMode::Alpha);
        ctx.Quad(pos, uv, q.color);
    }
}

// Zero before the first Draw; after a field changes, the old count stands until the next one.
int WorldText::LineCount() const {
    return m_cache->valid ? m_cache->result.lines : 0;
}
size_t WorldText::QuadCount() const {
    return m_cache->valid ? m_cache->result.quads.size() : 0;
}

}  // namespace ww
