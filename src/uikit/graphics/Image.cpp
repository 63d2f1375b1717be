/*
 * Draws a sprite, or an untextured shape when there is none, as a whole quad, as nine pieces with
 * fixed corners, or as a part cut along an axis or by an angle. Populate settles the sprite,
 * colour and blend, and DrawShape picks the shape. Rectangles have y running up while v runs down
 * the texture, so the sliced and filled shapes turn v over as they map points.
 */
#include "uikit/Image.h"

#include <cmath>

#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Reflect.h"
#include "uikit/UITransform.h"
#include "uikit/UIDrawList.h"
#include "uikit/UISprite.h"
#include "uikit/UIStage.h"

namespace ww {

namespace {
// Sprite pixels to canvas units: UI art is drawn at the reference resolution at 100 pixels per unit.
float UnitsPerPixel(const UISprite& s) {
    // At 200 pixels per unit, 100 sprite pixels take 50 canvas units. A density of zero or less
    // counts as 100.
    return 100.0f / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f);
}

// The largest rectangle of the given aspect, centred in r: 200 by 100 at aspect 1 becomes 100 by
// 100, moved right by 50. Sizes or aspects of zero or less return r unchanged.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Maps a local point inside rect to the matching uv in uv (v down).
Vec2 UvAt(const Rect& rect, const Rect& uv, Vec2 p) {
    float fx = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
    float fy = rect.height > 0 ? (p.y - rect.y) / rect.height : 0;
    return {uv.x + fx * uv.width, uv.YMax() - fy * uv.height};
}
}  // namespace

void Image::OnEnable() {
    UIVisual::OnEnable();
    // The art starts decoding now, while the rest of the frame runs, rather than when it is first drawn.
    GetEngine().GetAssets().PrefetchSprite(sprite);
}

void Image::Reflect(Reflector& r) {
    UIVisual::Reflect(r);
    r.Field("sprite", sprite);
    r.Enum("type", type, {"Simple", "Sliced", "Filled"});
    r.Enum("fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial360"});
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillAmount", fillAmount, 0.0f, 1.0f);
    r.Field("fillClockwise", fillClockwise);
    r.Field("fillCenter", fillCenter);
    r.Field("keepAspect", keepAspect);
    r.Field("material", material);
}

Vec2 Image::PreferredSize(UIStage& ui, float) {
    const UISprite* s = ui.GetSprite(ActiveSprite());
    // Negative sizes mean there is no sprite to measure; SizeToSprite tests for this and leaves
    // the rectangle alone.
    if (!s) return {-1, -1};
    float k = UnitsPerPixel(*s);
    return {s->region.width * k, s->region.height * k};
}

void Image::SizeToSprite() {
    UITransform* rt = GetUITransform();
    if (!rt) return;
    Vec2 size = PreferredSize(UIStage::Of(GetEngine()), 0);
    if (size.x < 0) return;
    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void Image::Populate(UIDrawList& out, UIStage& ui, const Rect& rect) {
    const UISprite* s = ui.GetSprite(ActiveSprite());
    Color c = DrawColor();
    if (const Material* m = ui.GetMaterial(material)) {
        c = c * m->MainColor();
        out.SetBlend(m->Blend());
    }
    DrawShape(out, s, rect, c);
    // The draw list goes on to other visuals, which would otherwise inherit the material's blend.
    out.SetBlend(BlendMode::Alpha);
}

void Image::DrawShape(UIDrawList& out, const UISprite* s, const Rect& rect, Color c) {
    // Without a sprite or a border there is nothing to slice and the plain quad is drawn. Sliced
    // images ignore keepAspect, since they are meant to stretch.
    if (type == ImageType::Sliced && s && s->HasBorder()) {
        Sliced(out, *s, rect, c);
        return;
    }
    Rect r = rect;
    if (keepAspect && s && s->region.height > 0) r = FitAspect(rect, s->region.width / s->region.height);
    if (type == ImageType::Filled) {
        Filled(out, s, r, c);
        return;
    }
    out.Quad(s ? s->texture : nullptr, r, s ? s->UvRect() : Rect{0, 0, 1, 1}, c);
}

void Image::Sliced(UIDrawList& out, const UISprite& s, const Rect& rect, Color c) {
    float k = UnitsPerPixel(s);
    float l = s.borderLeft * k, rr = s.borderRight * k, b = s.borderBottom * k, t = s.borderTop * k;
    // Borders wider than the rectangle shrink together, so corners stay round rather than overlap.
    if (l + rr > rect.width && l + rr > 0) {
        // Borders of 30 and 10 in a width of 20 give f 0.5 and become 15 and 5, which leaves the
        // middle column no width, so it is skipped below.
        float f = rect.width / (l + rr);
        l *= f, rr *= f;
    }
    if (b + t > rect.height && b + t > 0) {
        float f = rect.height / (b + t);
        b *= f, t *= f;
    }
    float xs[4] = {rect.x, rect.x + l, rect.XMax() - rr, rect.XMax()};
    float ys[4] = {rect.y, rect.y + b, rect.YMax() - t, rect.YMax()};
    Rect uv = s.UvRect();
    float tw = s.textureWidth > 0 ? static_cast<float>(s.textureWidth) : 1;
    float th = s.textureHeight > 0 ? static_cast<float>(s.textureHeight) : 1;
    // The texture is cut at the borders in sprite pixels, not at the scaled ones, so a shrunken
    // corner still shows its whole art.
    float us[4] = {uv.x, uv.x + s.borderLeft / tw, uv.XMax() - s.borderRight / tw, uv.XMax()};
    // v runs down the texture: the bottom row of the rectangle is the bottom of the texture.
    float vs[4] = {uv.YMax(), uv.YMax() - s.borderBottom / th, uv.y + s.borderTop / th, uv.y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            if (xs[col + 1] - xs[col] <= 0 || ys[row + 1] - ys[row] <= 0) continue;
            // v grows downwards, so each piece's uv starts at the row's upper edge, vs[row + 1],
            // and its height comes out positive.
            out.Quad(s.texture, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                     {us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]}, c);
        }
    }
}

// Cuts the shape and its uv together, so a partial fill reveals part of the art rather than
// squeezing all of it.
void Image::Filled(UIDrawList& out, const UISprite* s, const Rect& rect, Color c) {
    float amount = Clamp01(fillAmount);
    if (!(amount > 0)) return;  // also NaN
    Rect uv = s ? s->UvRect() : Rect{0, 0, 1, 1};
    SDL_Texture* tex = s ? s->texture : nullptr;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = rect;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = rect.width * amount;
            // Origin 1 keeps the far end: a quarter of a width of 100 runs from 75 to 100.
            if (fillOrigin == 1) part.x = rect.XMax() - part.width;
        } else {
            part.height = rect.height * amount;
            if (fillOrigin == 1) part.y = rect.YMax() - part.height;
        }
        // a is the top left corner and b the bottom right, the smallest and largest uv, so both
        // differences are positive.
        Vec2 a = UvAt(rect, uv, {part.x, part.YMax()}), b = UvAt(rect, uv, {part.XMax(), part.y});
        out.Quad(tex, part, {a.x, a.y, b.x - a.x, b.y - a.y}, c);
        return;
    }
    // Radial: a fan from the centre through the rectangle's edge, with the corners inside the swept range
    // as vertices so the edges stay straight.
    Vec2 centre = rect.Center();
    float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    const float startDeg[4] = {-90, 0, 90, 180};
    // Origins 0 to 3 start at the bottom, right, top and left; the clamp keeps other values inside
    // the table.
    float start = startDeg[std::clamp(fillOrigin, 0, 3)];
    // Angles grow anticlockwise, so a clockwise quarter is a sweep of -90.
    float sweep = 360 * amount * (fillClockwise ? -1.0f : 1.0f);
    // Follows deg from the centre to the nearer of the side and the top or bottom edge. A
    // direction nearly parallel to an edge would divide by almost zero, so that edge gets a huge
    // distance and the other one wins.
    auto edgePoint = [&](float deg) {
        float r = deg * kDeg2Rad, cx = std::cos(r), cy = std::sin(r);
        float k = std::min(std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e9f,
                           std::fabs(cy) > 1e-6f ? hh / std::fabs(cy) : 1e9f);
        return Vec2{centre.x + cx * k, centre.y + cy * k};
    };
    std::vector<float> angles{start};
    float cornerDeg[4];
    for (int i = 0; i < 4; ++i)
        cornerDeg[i] = std::atan2((i < 2 ? -hh : hh), (i == 0 || i == 3 ? -hw : hw)) * kRad2Deg;
    for (float cd : cornerDeg) {
        // Angle of the corner measured from start in the sweep direction, in [0, 360).
        float d = std::fmod((cd - start) * (fillClockwise ? -1.0f : 1.0f) + 720.0f, 360.0f);
        // Keeps only corners strictly inside the sweep. For a square filled half way clockwise
        // from the bottom, the bottom left corner is at d 45 and is kept, while the bottom right
        // is at 315 and is not.
        if (d > 0 && d < std::fabs(sweep)) angles.push_back(start + d * (fillClockwise ? -1.0f : 1.0f));
    }
    angles.push_back(start + sweep);
    // The fan joins neighbouring points, so corners must follow the sweep. The start and end
    // angles stay at the two ends and out of the sort.
    std::sort(angles.begin() + 1, angles.end() - 1,
              [&](float a, float b) { return fillClockwise ? a > b : a < b; });
    // The centre leads the fan, and with the start and end points there are at least three points.
    std::vector<Vec2> pts{centre}, uvs{UvAt(rect, uv, centre)};
    for (float a : angles) {
        Vec2 p = edgePoint(a);
        pts.push_back(p);
        uvs.push_back(UvAt(rect, uv, p));
    }
    out.Fan(tex, pts.data(), uvs.data(), static_cast<int>(pts.size()), c);
}

}  // namespace ww
