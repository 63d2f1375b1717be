/*
 * Describes a box as four corners around the scaled offset, which the shared collider code turns
 * into a polygon fixture once the shape is marked dirty.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/Reflect.h"

namespace ww {

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("size", size);
}

void BoxCollider::SetSize(Vec2 s) {
    size = s;
    MarkShapeDirty();
}

void BoxCollider::BuildParts(Vec2 scale, std::vector<Part>& out) const {
    if (!(size.x > 0) || !(size.y > 0)) {
        ReportShapeError("size must be above 0 on both axes; the box has no shape");
        return;
    }
    Vec2 c{offset.x * scale.x, offset.y * scale.y};
    // Absolute scale keeps a mirrored box's extents positive: size 2 by 1 at scale (-3, 1) gives 3
    // and 0.5.
    float hx = 0.5f * size.x * std::fabs(scale.x), hy = 0.5f * size.y * std::fabs(scale.y);
    Part p;
    p.points = {c + Vec2{-hx, -hy}, c + Vec2{hx, -hy}, c + Vec2{hx, hy}, c + Vec2{-hx, hy}};
    out.push_back(std::move(p));
}

}  // namespace ww
