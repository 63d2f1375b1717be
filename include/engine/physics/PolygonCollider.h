// A closed outline of local points; concave outlines are split into convex pieces.
#pragma once

#include "engine/physics/Collider.h"

namespace ww {

class PolygonCollider : public Collider {
    WW_COMPONENT(PolygonCollider)
public:
    void Reflect(Reflector& r) override;
    const std::vector<Vec2>& Points() const { return points; }
    // At least three points, in either winding, not crossing itself.
    void SetPoints(std::vector<Vec2> p);

protected:
    void BuildParts(Vec2 scale, std::vector<Part>& out) const override;

private:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace ww
