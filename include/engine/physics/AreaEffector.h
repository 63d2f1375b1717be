// A force field over the trigger colliders of its object that are marked effectorShape: every physics
// step, each dynamic body overlapping one of them is pushed and slowed (fans, wind, currents).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace ww {

// Where the force acts: at the body's centre of mass, or at the overlapping collider's centre (which
// also turns the body).
enum class EffectorTarget { RigidBody, Collider };

class AreaEffector : public Component {
    WW_COMPONENT(AreaEffector)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // Degrees; relative to the object's rotation unless useGlobalAngle.
    float ForceAngle() const { return forceAngle; }
    void SetForceAngle(float degrees) { forceAngle = degrees; }
    bool UseGlobalAngle() const { return useGlobalAngle; }
    void SetUseGlobalAngle(bool on) { useGlobalAngle = on; }
    float ForceMagnitude() const { return forceMagnitude; }
    void SetForceMagnitude(float f) { forceMagnitude = f; }
    // Each step the magnitude varies by a random amount in [-variation, variation].
    float ForceVariation() const { return forceVariation; }
    void SetForceVariation(float v) { forceVariation = v; }
    // Extra velocity damping per second for bodies inside.
    float Drag() const { return drag; }
    void SetDrag(float d) { drag = d; }
    float AngularDamping() const { return angularDamping; }
    void SetAngularDamping(float d) { angularDamping = d; }
    EffectorTarget ForceTarget() const { return forceTarget; }
    void SetForceTarget(EffectorTarget t) { forceTarget = t; }

    // The world force direction (unit) this effector pushes along now.
    Vec2 ForceDirection() const;

private:
    friend struct PhysicsWorld::Impl;
    void Apply(PhysicsWorld::Impl& w, float dt);

    float forceAngle = 0;
    bool useGlobalAngle = false;
    float forceMagnitude = 0;
    float forceVariation = 0;
    float drag = 0;
    float angularDamping = 0;
    EffectorTarget forceTarget = EffectorTarget::RigidBody;
};

}  // namespace ww
