/*
 * Turns an outline of points into convex parts, since a Box2D polygon must be convex and has a
 * vertex limit. Points are scaled, welded and decomposed; a bad outline is reported and replaced
 * by its hull.
 */
#include "engine/physics/PolygonCollider.h"

#include <box2d/b2_settings.h>

#include <algorithm>

#include "PolygonTools.h"
#include "engine/Reflect.h"

namespace ww {

void PolygonCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.List("points", points);
}

void PolygonCollider::SetPoints(std::vector<Vec2> p) {
    points = std::move(p);
    MarkShapeDirty();
}

void PolygonCollider::BuildParts(Vec2 scale, std::vector<Part>& out) const {
    if (points.size() < 3) {
        ReportShapeError("points: an outline needs at least three points; the polygon has no shape");
        return;
    }
    std::vector<Vec2> pts;
    // The offset is scaled too: x 1 with offset 0.5 and scale 2 gives 3.
    for (Vec2 p : points)
        pts.push_back({(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y});
    polygon::Weld(pts, 0.5f * b2_linearSlop, true);
    std::vector<std::vector<Vec2>> pieces;
    if (!polygon::Decompose(pts, b2_maxPolygonVertices, pieces)) {
        ReportShapeError("points: the outline crosses itself or has no area; using its convex hull");
        // Decompose clears pieces first, so nothing of the failed attempt remains.
        polygon::Decompose(polygon::ConvexHull(pts), b2_maxPolygonVertices, pieces);
    }
    for (auto& piece : pieces) {
        Part p;
        p.points = std::move(piece);
        out.push_back(std::move(p));
    }
}

}  // namespace ww
