// Pins the two bodies together at the anchor so that they turn about it, with optional angle limits and
// motor (ragdoll shoulders, knees, wheels). Angles are of the own body relative to the connected one,
// counted from their relative angle when the joint was made, in degrees.
#pragma once

#include "engine/physics/Joint.h"

namespace ww {

class RevoluteJoint : public Joint {
    WW_COMPONENT(RevoluteJoint)
public:
    void Reflect(Reflector& r) override;

    bool EnableLimit() const { return enableLimit; }
    void SetEnableLimit(bool on);
    float LowerAngle() const { return lowerAngle; }
    float UpperAngle() const { return upperAngle; }
    void SetLimits(float lowerDegrees, float upperDegrees);

    bool UseMotor() const { return useMotor; }
    void SetUseMotor(bool on);
    // Degrees per second, counter-clockwise positive.
    float MotorSpeed() const { return motorSpeed; }
    void SetMotorSpeed(float degreesPerSecond);
    float MaxMotorTorque() const { return maxMotorTorque; }
    void SetMaxMotorTorque(float torque);

    float JointAngle() const;  // degrees
    float JointSpeed() const;  // degrees per second

protected:
    b2Joint* Create(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchorA, Vec2 worldAnchorB) override;

private:
    bool enableLimit = false;
    float lowerAngle = 0;
    float upperAngle = 0;
    bool useMotor = false;
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
};

}  // namespace ww
