// A body of water on an object with a trigger collider: the collider's box is the water, its top the
// surface. Bodies inside are lifted by the water they displace and slowed by how deep they are in it, so
// that light things float and heavy ones sink. The surface ripples where things fall in; a LineRenderer
// on the same object is kept on the moving surface, so the water is drawn with its waves.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace ww {

class Collider;

class WaterArea : public Component {
    WW_COMPONENT(WaterArea)
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnTriggerEnter(Collider* other) override;

    // Height of the water body (world units) and the world y of its still surface.
    float Height();
    float SurfaceY();
    // The surface at world x with its waves.
    float SurfaceYAt(float x);
    Rect Bounds();

    // Mass per unit area of the water; a body denser than this sinks.
    float Density() const { return density; }
    void SetDensity(float d) { density = d; }
    // Velocity damping per second of a body floating at rest; it grows with the water a body pushes
    // aside and tells less on heavy bodies.
    float LinearDamping() const { return linearDamping; }
    void SetLinearDamping(float d) { linearDamping = d; }
    float AngularDamping() const { return angularDamping; }
    void SetAngularDamping(float d) { angularDamping = d; }

    // Disturbs the surface at world x by a body moving at verticalSpeed (negative: falling in).
    void Splash(float x, float verticalSpeed);
    // Wave heights over the width, left to right (for drawing).
    const std::vector<float>& WaveHeights() const { return m_height; }

private:
    friend struct PhysicsWorld::Impl;
    void Apply(PhysicsWorld::Impl& w, float dt);
    Collider* Area();
    float WaveAt(const Rect& bounds, float x) const;
    void ResizeWaves(float width);

    float density = 1;
    float linearDamping = 3;
    float angularDamping = 3;
    // Waves: columns per world unit, pull back to rest (1/s^2), damping (1/s), travel speed (units/s) and
    // how much of a falling body's speed becomes wave motion.
    float waveResolution = 8;
    float waveStiffness = 30;
    float waveDamping = 3;
    float waveSpeed = 2;
    float splashScale = 0.15f;
    // Height (world units) of the slow swell drawn on still water; it moves nothing.
    float idleWave = 0.025f;

    std::vector<float> m_height;
    std::vector<float> m_speed;
    std::vector<float> m_accel;
    float m_waveWidth = 0;
};

}  // namespace ww
