// An open line of local points (ground, slopes, one-sided walls). It has no inside, so it never
// contains a point and gives a body no mass.
#pragma once

#include "engine/physics/Collider.h"

namespace ww {

class EdgeCollider : public Collider {
    WW_COMPONENT(EdgeCollider)
public:
    void Reflect(Reflector& r) override;
    const std::vector<Vec2>& Points() const { return points; }
    // At least two points.
    void SetPoints(std::vector<Vec2> p);

protected:
    void BuildParts(Vec2 scale, std::vector<Part>& out) const override;

private:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace ww
