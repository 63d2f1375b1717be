/*
 * Builds a capsule as a box for the straight middle with a circle on each end, or as a single
 * circle when hardly any middle is left. The setters only mark the shape dirty; the parts are made
 * when the base class asks for them.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/Reflect.h"

namespace ww {

void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size);
    r.Enum("direction", direction, {"Vertical", "Horizontal"});
}

void CapsuleCollider::SetSize(Vec2 s) {
    size = s;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(CapsuleDirection d) {
    direction = d;
    MarkShapeDirty();
}

void CapsuleCollider::BuildParts(Vec2 scale, std::vector<Part>& out) const {
    if (!(size.x > 0) || !(size.y > 0)) {
        ReportShapeError("size must be above 0 on both axes; the capsule has no shape");
        return;
    }
    Vec2 c{offset.x * scale.x, offset.y * scale.y};
    // Work in scaled units along the capsule: "across" is the width of the round ends.
    bool vertical = direction == CapsuleDirection::Vertical;
    // A vertical 1 by 3 capsule at scale 1 has along 3 and across 1, so r is 0.5 and half is 1.
    float along = (vertical ? size.y * std::fabs(scale.y) : size.x * std::fabs(scale.x));
    float across = (vertical ? size.x * std::fabs(scale.x) : size.y * std::fabs(scale.y));
    float r = 0.5f * across;
    float half = 0.5f * along - r;  // half length of the straight middle
    auto at = [&](float a, float b) { return vertical ? c + Vec2{b, a} : c + Vec2{a, b}; };
    // half is negative when the capsule is wider than long: along 1 and across 2 give one circle
    // of radius 1.
    if (half <= 0.0025f) {
        Part p;
        p.kind = Part::Kind::Circle;
        p.center = c;
        p.radius = 0.5f * std::max(along, across);
        out.push_back(std::move(p));
        return;
    }
    Part box;
    box.points = {at(-half, -r), at(half, -r), at(half, r), at(-half, r)};
    out.push_back(std::move(box));
    for (float end : {-half, half}) {
        Part cap;
        cap.kind = Part::Kind::Circle;
        cap.center = at(end, 0);
        cap.radius = r;
        out.push_back(std::move(cap));
    }
}

}  // namespace ww
