/*
 * Describes an open line through the given points as one chain part; points that lie too close
 * together are welded later by the base class.
 */
#include "engine/physics/EdgeCollider.h"

#include "engine/Reflect.h"

namespace ww {

void EdgeCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.List("points", points);
}

void EdgeCollider::SetPoints(std::vector<Vec2> p) {
    points = std::move(p);
    MarkShapeDirty();
}

void EdgeCollider::BuildParts(Vec2 scale, std::vector<Part>& out) const {
    if (points.size() < 2) {
        ReportShapeError("points: an edge needs at least two points; it has no shape");
        return;
    }
    Part p;
    p.kind = Part::Kind::Chain;
    // The offset is added before scaling: point (1, 2) with offset (1, 0) at scale (2, 1) becomes
    // (4, 2).
    for (Vec2 v : points)
        p.points.push_back({(v.x + offset.x) * scale.x, (v.y + offset.y) * scale.y});
    out.push_back(std::move(p));
}

}  // namespace ww
