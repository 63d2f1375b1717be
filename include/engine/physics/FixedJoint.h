// Welds the two bodies together at their poses when the joint is made; with a frequency the angle
// between them is springy instead of rigid.
#pragma once

#include "engine/physics/Joint.h"

namespace ww {

class FixedJoint : public Joint {
    WW_COMPONENT(FixedJoint)
public:
    void Reflect(Reflector& r) override;
    // Oscillations per second of the angular spring; 0 is rigid.
    float Frequency() const { return frequency; }
    void SetFrequency(float hz);
    float DampingRatio() const { return dampingRatio; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* Create(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchorA, Vec2 worldAnchorB) override;
    void OnMassChanged() override;

private:
    void ApplySpring();

    float frequency = 0;
    float dampingRatio = 0;
};

}  // namespace ww
