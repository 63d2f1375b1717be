/*
 * Draws a polyline with width and reports the rectangle it covers. Draw gathers the points and a
 * style mixed from this component and its material, lets BuildLineMesh make the quads, and passes
 * them to the DrawContext. Positions are in world space or in the node's local space depending on
 * useWorldSpace; WorldBounds and Draw choose the transform the same way and must stay in step.
 */
#include "engine/LineRenderer.h"

#include "LineMesh.h"
#include "engine/DrawContext.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

void LineRenderer::SetPosition(int index, Vec3 p) {
    // An index out of range is ignored here, and GetPosition answers it with a default Vec3.
    if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

bool LineRenderer::WorldBounds(Rect& out) const {
    // One point makes no line; out is left untouched.
    if (positions.size() < 2) return false;
    Affine2 m = useWorldSpace ? Affine2{} : LocalToWorld();
    Vec2 p = m.Apply(positions[0].XY());
    float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
    for (const Vec3& v : positions) {
        p = m.Apply(v.XY());
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The width reaches past the points (more at mitred corners).
    float pad = std::max(std::fabs(startWidth), std::fabs(endWidth));
    if (!useWorldSpace) {
        Vec3 s = GetTransform().WorldScale();
        // Local widths are scaled by the transform too, so the larger axis is taken to cover
        // either direction.
        pad *= std::max(std::fabs(s.x), std::fabs(s.y));
    }
    out = {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
    return true;
}

void LineRenderer::Draw(DrawContext& ctx) {
    if (positions.size() < 2) return;
    const auto material = SharedMaterial();
    LineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = startColor * material->MainColor();
    style.endColor = endColor * material->MainColor();
    style.loop = loop;
    style.textureMode = textureMode;
    style.tileScale = material->GetTextureScale(Material::kMainTex).x;
    style.tileOffset = material->GetTextureOffset(Material::kMainTex).x;
    // Static so that their capacity is reused from call to call, and per thread so that two
    // threads never share them. BuildLineMesh empties quads itself.
    static thread_local std::vector<Vec2> points;
    static thread_local std::vector<LineQuad> quads;
    points.clear();
    for (const Vec3& p : positions)
        points.push_back(p.XY());
    BuildLineMesh(points, style, quads);
    // The quads are still in the space of the positions; the context's transform takes them to the
    // world.
    ctx.SetTransform(useWorldSpace ? Affine2{} : LocalToWorld());
    auto tex = material->MainTexture();
    ctx.SetTexture(tex.get(), material->Blend());
    for (const LineQuad& q : quads)
        ctx.Quad(q.pos, q.uv, q.color);
}

void LineRenderer::Reflect(Reflector& r) {
    r.List("positions", positions);
    r.Field("useWorldSpace", useWorldSpace);
    r.Field("loop", loop);
    r.Field("startWidth", startWidth);
    r.Field("endWidth", endWidth);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
    r.Enum("textureMode", textureMode, {"Stretch", "Tile"});
    ReflectRenderer(r);
}

}  // namespace ww
