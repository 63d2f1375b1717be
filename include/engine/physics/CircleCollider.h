// A circle; under a non-uniform scale its radius follows the larger axis.
#pragma once

#include "engine/physics/Collider.h"

namespace ww {

class CircleCollider : public Collider {
    WW_COMPONENT(CircleCollider)
public:
    void Reflect(Reflector& r) override;
    float Radius() const { return radius; }
    void SetRadius(float r);

protected:
    void BuildParts(Vec2 scale, std::vector<Part>& out) const override;

private:
    float radius = 0.5f;
};

}  // namespace ww
