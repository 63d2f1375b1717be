#include "SpriteMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"

namespace ww {

void BuildAxis(SpriteDrawMode mode, float length, float natural, float lo, float hi,
               std::vector<AxisSegment>& out) {
    out.clear();
    if (mode == SpriteDrawMode::Simple || natural <= 0) {
        out.push_back({0, mode == SpriteDrawMode::Simple ? natural : length, 0, 1});
        return;
    }
    lo = std::clamp(lo, 0.0f, natural);
    hi = std::clamp(hi, 0.0f, natural - lo);
    const float tLo = lo / natural, tHi = 1 - hi / natural;
    // Too short for both borders: shrink them together, as a button squeezed below its border size would.
    float dLo = lo, dHi = hi;
    if (dLo + dHi > length) {
        float k = (dLo + dHi) > 0 ? length / (dLo + dHi) : 0;
        dLo *= k;
        dHi *= k;
    }
    if (dLo > 0) out.push_back({0, dLo, 0, tLo});
    const float c0 = dLo, c1 = length - dHi;
    if (c1 > c0) {
        const float tile = natural - lo - hi;
        if (mode == SpriteDrawMode::Sliced || tile <= 0) {
            out.push_back({c0, c1, tLo, tHi});
        } else {
            float step = tile;
            if ((c1 - c0) / step > kMaxTilesPerAxis) step = (c1 - c0) / kMaxTilesPerAxis;
            // Each tile from its index: summing step after step drifts, and a last piece a hair longer
            // than a tile would read past the texture (the renderer refuses such coordinates).
            const int count = std::max(1, static_cast<int>(std::ceil((c1 - c0) / step - 1e-4f)));
            for (int i = 0; i < count; ++i) {
                float p = c0 + step * static_cast<float>(i);
                float e = i + 1 == count ? c1 : c0 + step * static_cast<float>(i + 1);
                float part = std::min(1.0f, (e - p) / step);
                out.push_back({p, e, tLo, i + 1 == count ? tLo + (tHi - tLo) * part : tHi});
            }
        }
    }
    if (dHi > 0) out.push_back({length - dHi, length, tHi, 1});
}

void SplitRepeats(float e0, float e1, float p0, float p1, std::vector<AxisSegment>& out) {
    out.clear();
    if (e0 == e1) {
        out.push_back({p0, p1, 0, 0});
        return;
    }
    float lo = std::min(e0, e1), hi = std::max(e0, e1);
    float first = std::floor(lo), last = std::ceil(hi);
    auto at = [&](float e) { return p0 + (e - e0) / (e1 - e0) * (p1 - p0); };
    if (last - first > kMaxTilesPerAxis) {
        out.push_back({p0, p1, 0, 1});
        return;
    }
    for (float k = first; k < last; k += 1) {
        float a = std::max(lo, k), b = std::min(hi, k + 1);
        if (b - a <= 1e-7f) continue;
        // Keep pieces in the direction of travel so positions run p0 to p1.
        if (e1 > e0)
            out.push_back({at(a), at(b), a - k, b - k});
        else
            out.push_back({at(b), at(a), b - k, a - k});
    }
    if (e1 < e0) std::reverse(out.begin(), out.end());
}

void BuildSpriteMesh(const Sprite& sprite, SpriteDrawMode mode, Vec2 size, bool flipX, bool flipY,
                     std::vector<MeshQuad>& out) {
    out.clear();
    const Vec2 natural = sprite.Size();
    const float ppu = sprite.PixelsPerUnit();
    const SpriteBorder b = sprite.Border();
    if (mode == SpriteDrawMode::Simple) size = natural;
    // A negative size (a spring pulled past its anchor) mirrors the drawing instead of vanishing.
    float sx = size.x < 0 ? -1.0f : 1.0f, sy = size.y < 0 ? -1.0f : 1.0f;
    Vec2 len{std::fabs(size.x), std::fabs(size.y)};
    static thread_local std::vector<AxisSegment> xs, ys;
    if (mode == SpriteDrawMode::Simple) {
        xs.assign(1, {0, len.x, 0, 1});
        ys.assign(1, {0, len.y, 0, 1});
    } else {
        BuildAxis(mode, len.x, natural.x, b.left / ppu, b.right / ppu, xs);
        BuildAxis(mode, len.y, natural.y, b.bottom / ppu, b.top / ppu, ys);
    }
    // Where a slice or tile cuts through the texture, sampling exactly on the cut picks up the texel row
    // beyond it (a thin line of border colour across a tiled centre). Pull those ends in by half a texel.
    auto inset = [](std::vector<AxisSegment>& segs, float pixels) {
        const float h = pixels > 0 ? 0.5f / pixels : 0;
        for (AxisSegment& g : segs) {
            float span = std::fabs(g.t1 - g.t0);
            if (span <= 2 * h) continue;
            float dir = g.t1 > g.t0 ? 1.0f : -1.0f;
            if (g.t0 > 0 && g.t0 < 1) g.t0 += dir * h;
            if (g.t1 > 0 && g.t1 < 1) g.t1 -= dir * h;
        }
    };
    if (mode != SpriteDrawMode::Simple) {
        inset(xs, sprite.PixelRect().width);
        inset(ys, sprite.PixelRect().height);
    }
    const Vec2 origin{sprite.Pivot().x * len.x, sprite.Pivot().y * len.y};
    if (flipX) sx = -sx;
    if (flipY) sy = -sy;
    out.reserve(xs.size() * ys.size());
    for (const AxisSegment& y : ys) {
        for (const AxisSegment& x : xs) {
            MeshQuad q;
            const float px[2] = {(x.p0 - origin.x) * sx, (x.p1 - origin.x) * sx};
            const float py[2] = {(y.p0 - origin.y) * sy, (y.p1 - origin.y) * sy};
            q.pos[0] = {px[0], py[0]};
            q.pos[1] = {px[1], py[0]};
            q.pos[2] = {px[1], py[1]};
            q.pos[3] = {px[0], py[1]};
            q.uv[0] = sprite.Uv(x.t0, y.t0);
            q.uv[1] = sprite.Uv(x.t1, y.t0);
            q.uv[2] = sprite.Uv(x.t1, y.t1);
            q.uv[3] = sprite.Uv(x.t0, y.t1);
            out.push_back(q);
        }
    }
}

void BuildRepeatedMesh(Rect area, Vec2 scale, Vec2 offset, std::vector<MeshQuad>& out) {
    out.clear();
    static thread_local std::vector<AxisSegment> xs, ys;
    SplitRepeats(offset.x, offset.x + scale.x, area.x, area.XMax(), xs);
    SplitRepeats(offset.y, offset.y + scale.y, area.y, area.YMax(), ys);
    for (const AxisSegment& y : ys) {
        for (const AxisSegment& x : xs) {
            MeshQuad q;
            q.pos[0] = {x.p0, y.p0};
            q.pos[1] = {x.p1, y.p0};
            q.pos[2] = {x.p1, y.p1};
            q.pos[3] = {x.p0, y.p1};
            // Texture v runs down the image while t runs up the area.
            q.uv[0] = {x.t0, 1 - y.t0};
            q.uv[1] = {x.t1, 1 - y.t0};
            q.uv[2] = {x.t1, 1 - y.t1};
            q.uv[3] = {x.t0, 1 - y.t1};
            out.push_back(q);
        }
    }
}

}  // namespace ww
