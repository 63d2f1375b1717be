#include "engine/physics/SpringJoint.h"

#include "PhysicsInternal.h"
#include "engine/Reflect.h"

namespace ww {

void SpringJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("distance", distance);
    r.Field("measureDistance", measureDistance);
    r.Field("frequency", frequency, 0.0f, 1000.0f);
    r.Field("dampingRatio", dampingRatio, 0.0f, 1000.0f);
}

void SpringJoint::SetDistance(float d) {
    distance = d;
    // Otherwise the next Create would measure the anchors and overwrite the distance given here.
    measureDistance = false;
    if (auto* j = static_cast<b2DistanceJoint*>(PhysicsJoint())) {
        j->SetLength(JointLength(d));
        WakeJointBodies(j);
    }
}

void SpringJoint::SetMeasureDistance(bool on) {
    measureDistance = on;
    Rebuild();
}

void SpringJoint::SetFrequency(float hz) {
    // Between stiff and springy the joint changes kind, which needs a new one.
    bool kindChanges = (frequency > 0) != (hz > 0);
    frequency = hz;
    if (kindChanges)
        Rebuild();
    else
        ApplySpring();
}

void SpringJoint::SetDampingRatio(float ratio) {
    dampingRatio = ratio;
    ApplySpring();
}

void SpringJoint::OnMassChanged() {
    ApplySpring();
}

void SpringJoint::ApplySpring() {
    auto* j = static_cast<b2DistanceJoint*>(PhysicsJoint());
    if (!j || !(frequency > 0)) return;
    float stiffness = 0, damping = 0;
    // Frequency and damping ratio become stiffness and damping through the bodies' combined mass.
    // Two bodies of mass 2 count as 1, so 1 Hz gives a stiffness of about 39.5.
    b2LinearStiffness(stiffness, damping, frequency, std::max(dampingRatio, 0.0f), j->GetBodyA(),
                      j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

b2Joint* SpringJoint::Create(b2World& world, b2Body* a, b2Body* b, Vec2 wa, Vec2 wb) {
    // Stored in the field, so the measured length can be read back.
    if (measureDistance) distance = Vec2::Distance(wa, wb);
    float len = JointLength(distance);
    b2DistanceJointDef d;
    ConnectJointDef(d, a, b, wa, wb, EnableCollision());
    d.length = len;
    if (frequency > 0) {
        // Free between the limits, so the spring alone decides the length.
        d.minLength = 0;
        d.maxLength = 1.0e5f;  // no upper limit in practice
        b2LinearStiffness(d.stiffness, d.damping, frequency, std::max(dampingRatio, 0.0f), a, b);
    } else {
        // Equal limits leave no play, which makes the rod rigid.
        d.minLength = d.maxLength = len;
    }
    return world.CreateJoint(&d);
}

}  // namespace ww
