/*
 * Describes a circle as one part with a scaled centre and radius, for the base class to turn into
 * a fixture.
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>

#include "engine/Reflect.h"

namespace ww {

void CircleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("radius", radius);
}

void CircleCollider::SetRadius(float r) {
    radius = r;
    MarkShapeDirty();
}

void CircleCollider::BuildParts(Vec2 scale, std::vector<Part>& out) const {
    if (!(radius > 0)) {
        ReportShapeError("radius must be above 0; the circle has no shape");
        return;
    }
    Part p;
    p.kind = Part::Kind::Circle;
    p.center = {offset.x * scale.x, offset.y * scale.y};
    // Box2D has no ellipse, so the larger scale wins: radius 0.5 at scale (2, -3) becomes 1.5.
    p.radius = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    out.push_back(std::move(p));
}

}  // namespace ww
