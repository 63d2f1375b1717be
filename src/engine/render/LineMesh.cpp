/*
 * Turns a list of points into coloured, textured quads for a line with width. BuildLineMesh drops
 * repeated points, measures the distance along the line, which drives width, colour and texture u,
 * and then works out one mitred offset per point. The quads of a segment are built from the
 * offsets at its two ends, so neighbouring segments meet without gaps.
 */
#include "LineMesh.h"

#include "SpriteMesh.h"

namespace ww {

namespace {
Vec2 Perp(Vec2 d) {
    return {-d.y, d.x};
}
}  // namespace

void BuildLineMesh(const std::vector<Vec2>& input, const LineStyle& style, std::vector<LineQuad>& out) {
    // Cleared before any early return, so fewer than two distinct points leave an empty mesh
    // rather than the previous one.
    out.clear();
    std::vector<Vec2> pts;
    pts.reserve(input.size() + 1);
    // Points within 1e-6 of the last kept one are skipped, because a zero-length segment has no
    // direction to normalize.
    for (Vec2 p : input)
        if (pts.empty() || (p - pts.back()).LengthSquared() > 1e-12f) pts.push_back(p);
    // A loop whose input already ends on its first point would otherwise get a zero-length closing
    // segment below.
    if (style.loop && pts.size() > 2 && (pts.front() - pts.back()).LengthSquared() <= 1e-12f) pts.pop_back();
    if (pts.size() < 2) return;
    const bool loop = style.loop && pts.size() > 2;
    // The start now appears twice: a triangle has n = 4 and three segments.
    if (loop) pts.push_back(pts.front());
    const size_t n = pts.size();

    std::vector<float> dist(n, 0);
    for (size_t i = 1; i < n; ++i)
        dist[i] = dist[i - 1] + Vec2::Distance(pts[i - 1], pts[i]);
    const float total = dist.back() > 0 ? dist.back() : 1;

    // Offset of each point to the left side of the line: half the width along the mitre.
    std::vector<Vec2> offset(n);
    std::vector<Color> color(n);
    for (size_t i = 0; i < n; ++i) {
        const float f = dist[i] / total;
        const float half = Lerp(style.startWidth, style.endWidth, f) * 0.5f;
        color[i] = Color::Lerp(style.startColor, style.endColor, f);
        bool hasIn = i > 0 || loop, hasOut = i + 1 < n || loop;
        // At the ends of a loop the neighbours are n - 2 and 1, since points 0 and n - 1 are the
        // same place.
        Vec2 in = hasIn ? (pts[i] - pts[i > 0 ? i - 1 : n - 2]).Normalized() : Vec2{};
        Vec2 outDir = hasOut ? (pts[i + 1 < n ? i + 1 : 1] - pts[i]).Normalized() : Vec2{};
        if (!hasIn) in = outDir;
        if (!hasOut) outDir = in;
        Vec2 m = (Perp(in) + Perp(outDir)).Normalized();
        if (m == Vec2{}) m = Perp(outDir);  // a full turn back: square it off
        // Sharp corners would throw the mitre far out; cap it at twice the half width.
        float cosHalf = std::max(Vec2::Dot(m, Perp(outDir)), 0.5f);
        // At a right-angled corner cosHalf is 0.707, so the offset grows to 1.41 times the half
        // width and both edges keep their distance from the line.
        offset[i] = m * (half / cosHalf);
    }

    auto u = [&](size_t i) {
        return style.textureMode == LineTextureMode::Tile ? dist[i] * style.tileScale + style.tileOffset
                                                          : dist[i] / total;
    };
    std::vector<AxisSegment> pieces;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec2 r0 = pts[i] - offset[i], l0 = pts[i] + offset[i];
        const Vec2 r1 = pts[i + 1] - offset[i + 1], l1 = pts[i + 1] + offset[i + 1];
        if (style.textureMode == LineTextureMode::Tile) {
            SplitRepeats(u(i), u(i + 1), 0, 1, pieces);
        } else {
            pieces.assign(1, {0, 1, u(i), u(i + 1)});
        }
        // p0 and p1 are fractions along the segment, t0 and t1 the texture u at those places;
        // colours are cut at the same fractions so they run on smoothly across pieces.
        for (const AxisSegment& s : pieces) {
            LineQuad q;
            q.pos[0] = Vec2::Lerp(r0, r1, s.p0);
            q.pos[1] = Vec2::Lerp(r0, r1, s.p1);
            q.pos[2] = Vec2::Lerp(l0, l1, s.p1);
            q.pos[3] = Vec2::Lerp(l0, l1, s.p0);
            q.uv[0] = {s.t0, 1};
            q.uv[1] = {s.t1, 1};
            q.uv[2] = {s.t1, 0};
            q.uv[3] = {s.t0, 0};
            q.color[0] = q.color[3] = Color::Lerp(color[i], color[i + 1], s.p0);
            q.color[1] = q.color[2] = Color::Lerp(color[i], color[i + 1], s.p1);
            out.push_back(q);
        }
    }
}

}  // namespace ww
