/*
 * Collects debug shapes in world coordinates into three queues (lines, triangles, points) that
 * share one size limit, then draws them through a DrawContext. Outlines break down into lines and
 * fills into triangles, so the overlay handles just three kinds. Fills go first, so lines and then
 * points land on top. Drawing leaves the queues as they were; they grow until Clear is called.
 */
#include "engine/DebugDraw.h"

#include "DebugOverlay.h"
#include "engine/DrawContext.h"

namespace ww {

namespace {
// Enough for every physics shape of a busy level; beyond it new shapes are dropped.
constexpr size_t kMaxCommands = 200000;
}  // namespace

bool DebugDraw::Full() {
    return m_lines.size() + m_triangles.size() + m_points.size() >= kMaxCommands;
}

void DebugDraw::Line(Vec2 a, Vec2 b, Color color) {
    if (!Full()) m_lines.push_back({a, b, color});
}

namespace {
// Walks a circle's outline as segments chords, calling edge(from, to) for each, starting at angle zero.
template <class Edge>
void ForEachChord(Vec2 center, float radius, int segments, Edge edge) {
    // Three chords is the least that encloses an area; the upper bound limits what one circle can
    // queue.
    segments = std::clamp(segments, 3, 256);
    Vec2 prev = center + Vec2{radius, 0};
    for (int i = 1; i <= segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vec2 p = center + Vec2{std::cos(a) * radius, std::sin(a) * radius};
        edge(prev, p);
        prev = p;
    }
}
}  // namespace

void DebugDraw::Circle(Vec2 center, float radius, Color color, int segments) {
    ForEachChord(center, radius, segments, [&](Vec2 a, Vec2 b) { Line(a, b, color); });
}

void DebugDraw::SolidCircle(Vec2 center, float radius, Color fill, int segments) {
    ForEachChord(center, radius, segments, [&](Vec2 a, Vec2 b) {
        // Checked per triangle, so a fill that reaches the limit midway is left partial.
        if (!Full()) m_triangles.push_back({center, a, b, fill});
    });
}

void DebugDraw::Polygon(const Vec2* points, size_t count, Color color) {
    if (!points || count < 2) return;
    // The modulo joins the last point back to the first, closing the outline.
    for (size_t i = 0; i < count; ++i)
        Line(points[i], points[(i + 1) % count], color);
}

void DebugDraw::SolidPolygon(const Vec2* points, size_t count, Color fill) {
    if (!points || count < 3) return;
    // A fan from the first point: five points give three triangles. It fills the outline correctly
    // for convex shapes.
    for (size_t i = 1; i + 1 < count; ++i)
        if (!Full()) m_triangles.push_back({points[0], points[i], points[i + 1], fill});
}

void DebugDraw::Point(Vec2 p, float pixels, Color color) {
    if (!Full()) m_points.push_back({p, pixels, color});
}

void DebugDraw::Clear() {
    m_lines.clear();
    m_triangles.clear();
    m_points.clear();
}

void DrawDebugOverlay(const DebugDraw& debug, DrawContext& ctx) {
    const Affine2 toScreen = ctx.WorldToScreen();
    const Vec2 uv[4] = {};
    ctx.SetTexture(nullptr, BlendMode::Alpha);
    // Fills are in world units; outlines and points are built in pixels.
    ctx.SetTransform({});
    for (auto& t : debug.Triangles()) {
        int i0 = ctx.Vertex(t.a, {}, t.color);
        int i1 = ctx.Vertex(t.b, {}, t.color);
        int i2 = ctx.Vertex(t.c, {}, t.color);
        ctx.Triangle(i0, i1, i2);
    }
    // The context multiplies by world-to-screen again, so its inverse cancels that and the pixel
    // positions below pass through unchanged.
    ctx.SetTransform(toScreen.Inverse());
    const float half = std::max(debug.lineWidth, 0.5f) * 0.5f;
    for (auto& l : debug.Lines()) {
        Vec2 a = toScreen.Apply(l.a), b = toScreen.Apply(l.b);
        Vec2 d = (b - a).Normalized();
        // A line without length still needs a direction; with the caps it shows as a small square.
        if (d == Vec2{}) d = {1, 0};
        Vec2 n{-d.y * half, d.x * half};
        Vec2 e = d * half;  // square caps close the corners of outlines
        const Vec2 q[4] = {a - e - n, b + e - n, b + e + n, a - e + n};
        ctx.Quad(q, uv, l.color);
    }
    for (auto& p : debug.Points()) {
        Vec2 c = toScreen.Apply(p.p);
        float h = std::max(p.pixels, 1.0f) * 0.5f;
        const Vec2 q[4] = {c + Vec2{-h, -h}, c + Vec2{h, -h}, c + Vec2{h, h}, c + Vec2{-h, h}};
        ctx.Quad(q, uv, p.color);
    }
}

}  // namespace ww
