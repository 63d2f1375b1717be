/*
 * Keeps two bodies a set distance apart, or at most that far with maxDistanceOnly, through the
 * minimum and maximum length of a Box2D joint. A new distance is applied to the live joint, while
 * the two switches rebuild it.
 */
#include "engine/physics/DistanceJoint.h"

#include "PhysicsInternal.h"
#include "engine/Reflect.h"

namespace ww {

void DistanceJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("distance", distance);
    r.Field("measureDistance", measureDistance);
    r.Field("maxDistanceOnly", maxDistanceOnly);
}

void DistanceJoint::SetDistance(float d) {
    distance = d;
    // Otherwise the next Create would overwrite the given distance with the measured one.
    measureDistance = false;
    if (auto* j = static_cast<b2DistanceJoint*>(PhysicsJoint())) {
        // In place, so that a rope can be reeled in smoothly. Min first: Box2D clamps each to the other.
        float len = JointLength(d);
        // Shortening from 5 to 2 with the minimum still at 5 would leave the maximum at 5.
        j->SetMinLength(b2_linearSlop);
        j->SetLength(len);
        j->SetMaxLength(len);
        j->SetMinLength(maxDistanceOnly ? b2_linearSlop : len);
        WakeJointBodies(j);
    }
}

void DistanceJoint::SetMeasureDistance(bool on) {
    measureDistance = on;
    Rebuild();
}

void DistanceJoint::SetMaxDistanceOnly(bool on) {
    maxDistanceOnly = on;
    Rebuild();
}

b2Joint* DistanceJoint::Create(b2World& world, b2Body* a, b2Body* b, Vec2 wa, Vec2 wb) {
    if (measureDistance) distance = Vec2::Distance(wa, wb);
    float len = JointLength(distance);
    b2DistanceJointDef d;
    ConnectJointDef(d, a, b, wa, wb, EnableCollision());
    d.length = len;
    d.maxLength = len;
    d.minLength = maxDistanceOnly ? b2_linearSlop : len;
    return world.CreateJoint(&d);
}

}  // namespace ww
