// Moves what touches the solid colliders of its object marked effectorShape along their surface, like a
// conveyor belt: positive speed carries bodies on top towards +x (clockwise round the shape).
#pragma once

#include "engine/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace ww {

class SurfaceEffector : public Component {
    WW_COMPONENT(SurfaceEffector)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // Units per second along the surface.
    float Speed() const { return speed; }
    void SetSpeed(float s) { speed = s; }
    // Each step the speed varies by a random amount in [-variation, variation].
    float SpeedVariation() const { return speedVariation; }
    void SetSpeedVariation(float v) { speedVariation = v; }
    // Share of the missing speed made up each step, in [0, 1].
    float ForceScale() const { return forceScale; }
    void SetForceScale(float s) { forceScale = s; }
    // Without friction (the default) the belt alone decides the speed; without bounce nothing hops on it.
    bool UseFriction() const { return useFriction; }
    void SetUseFriction(bool on) { useFriction = on; }
    bool UseBounce() const { return useBounce; }
    void SetUseBounce(bool on) { useBounce = on; }

private:
    friend struct PhysicsWorld::Impl;
    void Apply(PhysicsWorld::Impl& w, float dt);

    float speed = 0;
    float speedVariation = 0;
    float forceScale = 0.1f;
    bool useFriction = false;
    bool useBounce = false;
};

}  // namespace ww
