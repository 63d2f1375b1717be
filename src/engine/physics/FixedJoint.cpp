/*
 * Joins two bodies with a Box2D weld that is rigid at a frequency of zero or less and an angular
 * spring above it; the setters and mass changes retune a live joint, while Create gives a new one
 * the same values.
 */
#include "engine/physics/FixedJoint.h"

#include "PhysicsInternal.h"
#include "engine/Reflect.h"

namespace ww {

void FixedJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("frequency", frequency, 0.0f, 1000.0f);
    r.Field("dampingRatio", dampingRatio, 0.0f, 1000.0f);
}

void FixedJoint::SetFrequency(float hz) {
    frequency = hz;
    ApplySpring();
}

void FixedJoint::SetDampingRatio(float ratio) {
    dampingRatio = ratio;
    ApplySpring();
}

void FixedJoint::OnMassChanged() {
    ApplySpring();
}

// Zero stiffness is Box2D's rigid weld. Otherwise stiffness scales with the bodies' inertia, so it
// goes stale when a mass changes.
void FixedJoint::ApplySpring() {
    auto* j = static_cast<b2WeldJoint*>(PhysicsJoint());
    if (!j) return;
    float stiffness = 0, damping = 0;
    if (frequency > 0)
        b2AngularStiffness(stiffness, damping, frequency, std::max(dampingRatio, 0.0f), j->GetBodyA(),
                           j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

b2Joint* FixedJoint::Create(b2World& world, b2Body* a, b2Body* b, Vec2 wa, Vec2 wb) {
    b2WeldJointDef d;
    ConnectJointDef(d, a, b, wa, wb, EnableCollision());
    d.referenceAngle = b->GetAngle() - a->GetAngle();
    if (frequency > 0)
        b2AngularStiffness(d.stiffness, d.damping, frequency, std::max(dampingRatio, 0.0f), a, b);
    return world.CreateJoint(&d);
}

}  // namespace ww
