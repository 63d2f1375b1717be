// Keeps the two anchors at a fixed distance, or (maxDistanceOnly) at most that far apart like a rope.
#pragma once

#include "engine/physics/Joint.h"

namespace ww {

class DistanceJoint : public Joint {
    WW_COMPONENT(DistanceJoint)
public:
    DistanceJoint() : Joint(false) {}
    void Reflect(Reflector& r) override;
    float Distance() const { return distance; }
    // Also turns measureDistance off.
    void SetDistance(float d);
    // When set, the distance is taken from the anchors' positions when the joint is made.
    bool MeasureDistance() const { return measureDistance; }
    void SetMeasureDistance(bool on);
    bool MaxDistanceOnly() const { return maxDistanceOnly; }
    void SetMaxDistanceOnly(bool on);

protected:
    b2Joint* Create(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchorA, Vec2 worldAnchorB) override;

private:
    float distance = 1;
    bool measureDistance = true;
    bool maxDistanceOnly = false;
};

}  // namespace ww
