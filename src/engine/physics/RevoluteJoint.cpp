/*
 * Turns a hinge's settings into a Box2D revolute joint and keeps the two in step. The setters
 * store the value first and then pass it to the joint if one exists, so a change made before
 * Create is picked up when the joint is built. Angles are degrees in the fields and radians in
 * Box2D, and the conversion happens at each call across that border.
 */
#include "engine/physics/RevoluteJoint.h"

#include <utility>

#include "PhysicsInternal.h"
#include "engine/Reflect.h"

namespace ww {

void RevoluteJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("enableLimit", enableLimit);
    r.Field("lowerAngle", lowerAngle);
    r.Field("upperAngle", upperAngle);
    r.Field("useMotor", useMotor);
    r.Field("motorSpeed", motorSpeed);
    r.Field("maxMotorTorque", maxMotorTorque);
}

void RevoluteJoint::SetEnableLimit(bool on) {
    enableLimit = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(PhysicsJoint())) j->EnableLimit(on);
}

void RevoluteJoint::SetLimits(float lower, float upper) {
    // Box2D asserts that lower is not above upper, so limits of 30 and -10 go in as -10 and 30.
    if (lower > upper) std::swap(lower, upper);
    lowerAngle = lower;
    upperAngle = upper;
    if (auto* j = static_cast<b2RevoluteJoint*>(PhysicsJoint()))
        j->SetLimits(lower * kDeg2Rad, upper * kDeg2Rad);
}

void RevoluteJoint::SetUseMotor(bool on) {
    useMotor = on;
    if (auto* j = static_cast<b2RevoluteJoint*>(PhysicsJoint())) j->EnableMotor(on);
}

void RevoluteJoint::SetMotorSpeed(float degreesPerSecond) {
    motorSpeed = degreesPerSecond;
    if (auto* j = static_cast<b2RevoluteJoint*>(PhysicsJoint()))
        j->SetMotorSpeed(degreesPerSecond * kDeg2Rad);
}

void RevoluteJoint::SetMaxMotorTorque(float torque) {
    maxMotorTorque = torque;
    if (auto* j = static_cast<b2RevoluteJoint*>(PhysicsJoint())) j->SetMaxMotorTorque(std::max(torque, 0.0f));
}

float RevoluteJoint::JointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(PhysicsJoint());
    return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

float RevoluteJoint::JointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(PhysicsJoint());
    return j ? j->GetJointSpeed() * kRad2Deg : 0.0f;
}

b2Joint* RevoluteJoint::Create(b2World& world, b2Body* a, b2Body* b, Vec2 wa, Vec2 wb) {
    // Reflect writes the two fields without going through SetLimits, so their order has to be
    // settled here before Box2D sees them.
    if (lowerAngle > upperAngle) {
        ReportProblem(*this, LogLevel::Warning, "lowerAngle is above upperAngle; the two are swapped");
        std::swap(lowerAngle, upperAngle);
    }
    b2RevoluteJointDef d;
    ConnectJointDef(d, a, b, wa, wb, EnableCollision());
    // The pose at creation counts as zero: with a at 10 degrees and b at 40 the reference is 30,
    // JointAngle starts at 0, and the limits are measured from there.
    d.referenceAngle = b->GetAngle() - a->GetAngle();
    d.enableLimit = enableLimit;
    d.lowerAngle = lowerAngle * kDeg2Rad;
    d.upperAngle = upperAngle * kDeg2Rad;
    d.enableMotor = useMotor;
    d.motorSpeed = motorSpeed * kDeg2Rad;
    d.maxMotorTorque = std::max(maxMotorTorque, 0.0f);
    return world.CreateJoint(&d);
}

}  // namespace ww
