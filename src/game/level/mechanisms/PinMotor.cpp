/*
 * Adds a fixed angle to the body's rotation in each physics step.
 */
#include "level/mechanisms/PinMotor.h"

#include "engine/Engine.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace ww {

void PinMotor::Reflect(Reflector& r) {
    r.Ref("rbody", rbody);
    r.Field("motorSpeed", motorSpeed);
}

void PinMotor::OnCreate() {
    // Kinematic, so forces and gravity do not disturb the turning.
    if (RigidBody* b = rbody.Get()) b->SetBodyType(BodyType::Kinematic);
}

void PinMotor::OnPhysicsStep() {
    RigidBody* b = rbody.Get();
    if (!b || b->IsDestroying()) return;
    // At -10 degrees per second and a step of 0.02 s this turns -0.2 degrees.
    b->MoveRotation(b->Rotation() + motorSpeed * GetEngine().GetTime().FixedDeltaTime());
}

}  // namespace ww
