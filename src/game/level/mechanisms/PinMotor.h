// Turns a kinematic body at a constant rate, in physics steps (a turning bar, a paddle wheel).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class RigidBody;

class PinMotor : public Component {
    WW_COMPONENT(PinMotor)
public:
    Handle<RigidBody> rbody;  // optional; nothing turns without it
    float motorSpeed = -10;   // degrees per second, counter-clockwise positive

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnPhysicsStep() override;
};

}  // namespace ww
