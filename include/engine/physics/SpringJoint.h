// Pulls the two anchors towards a rest distance like a spring. Frequency 0 makes it rigid.
#pragma once

#include "engine/physics/Joint.h"

namespace ww {

class SpringJoint : public Joint {
    WW_COMPONENT(SpringJoint)
public:
    SpringJoint() : Joint(false) {}
    void Reflect(Reflector& r) override;
    float Distance() const { return distance; }
    // Also turns measureDistance off.
    void SetDistance(float d);
    bool MeasureDistance() const { return measureDistance; }
    void SetMeasureDistance(bool on);
    // Oscillations per second of the spring on its own; 0 is rigid.
    float Frequency() const { return frequency; }
    void SetFrequency(float hz);
    // 0 swings freely, 1 settles without overshoot.
    float DampingRatio() const { return dampingRatio; }
    void SetDampingRatio(float ratio);

protected:
    b2Joint* Create(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchorA, Vec2 worldAnchorB) override;
    void OnMassChanged() override;

private:
    void ApplySpring();

    float distance = 1;
    bool measureDistance = true;
    float frequency = 1;
    float dampingRatio = 0;
};

}  // namespace ww
