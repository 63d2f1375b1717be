// Emits and moves particles: rate over time and bursts within a (looping) duration, start values picked
// from ranges with the engine's random source, gravity, and colour and size over each particle's life.
// Particles advance in scaled frame time, so a paused game freezes them. A ParticleRenderer on the
// same object draws them.
//
// Ranges are written [min, max] (Vec2 x = min, y = max); angles are degrees, times seconds, sizes and
// speeds world units.
#pragma once

#include <vector>

#include "engine/Affine2.h"
#include "engine/ColorGradient.h"
#include "engine/Component.h"
#include "engine/FloatCurve.h"
#include "engine/Math.h"

namespace ww {

class ParticleRenderer;
class Random;

enum class ParticleSpace { Local, World };
// Tree: the whole chain of parent scales applies. Local: only the object's own scale.
enum class ParticleScalingMode { Tree, Local };
// Point: from the origin in every direction. Circle: from a random point of a disc of `radius`, moving
// outwards. Cone: from a disc of `radius` across local x, moving up (local +y) within `angle` of it.
enum class ParticleShape { Point, Circle, Cone };
enum class ParticleStopMode { KeepParticles, ClearParticles };

struct ParticleBurst {
    float time = 0;  // seconds into each loop
    int count = 10;
    int cycles = 1;          // how many times it fires per loop
    float interval = 0.01f;  // seconds between cycles
    void Reflect(Reflector& r);
};

struct ColorRange {
    Color min = Color::White(), max = Color::White();
    void Reflect(Reflector& r);
};

struct Particle {
    Vec2 position;  // in the simulation space
    Vec2 velocity;
    float age = 0, lifetime = 1;
    float size = 1;
    float rotation = 0, angularVelocity = 0;  // degrees, degrees per second
    Color color = Color::White();
};

class ParticleSystem : public Component {
    WW_COMPONENT(ParticleSystem)
public:
    float duration = 5;
    bool looping = true;
    bool playOnStart = true;
    float firstDelay = 0;
    Vec2 lifetimeRange{5, 5};
    Vec2 speedRange{5, 5};
    Vec2 sizeRange{1, 1};
    Vec2 rotationRange{0, 0};
    Vec2 rotationSpeed{0, 0};
    ColorRange colorRange;
    float gravityFactor = 0;  // times 9.81 m/s^2 downwards in the world
    int maxParticles = 1000;
    ParticleSpace space = ParticleSpace::Local;
    ParticleScalingMode scalingMode = ParticleScalingMode::Local;
    float ratePerSecond = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;
    float angle = 25;  // cone half-angle
    ColorGradient colorByAge;
    FloatCurve sizeByAge;

    // withChildren: also the systems on active descendants.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopMode behavior = ParticleStopMode::KeepParticles);
    void Clear(bool withChildren = true);
    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_playing && m_emitting; }
    // Still emitting or with live particles (and so for the children with withChildren).
    bool IsAlive(bool withChildren = true) const;
    // Emits count particles now, playing or not.
    void Emit(int count);
    // Advances by dt seconds (called each frame with the scaled frame time).
    void Simulate(float dt);

    // The renderer on the same object that draws these particles; null when there is none.
    ParticleRenderer* GetRenderer() const;

    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    // Seconds into the current loop.
    float Time() const { return m_time; }
    // The emitter's place, z rotation and scale (chosen by the scaling mode) as a map to world units.
    Affine2 EmitterToWorld() const;
    // Where particle positions live: the emitter's space for Local simulation, the world for World.
    Affine2 SimulationToWorld() const;
    // Scale factor applied to particle sizes by the scaling mode.
    float SizeScale() const;
    // World bounds of the live particles, padded by their sizes; false when there are none.
    bool ParticleBounds(Rect& out) const;

    void Reflect(Reflector& r) override;

    // Hooks.
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void EmitOne(Random& random, const Affine2& emitter, float sizeScale);
    void EmitDuring(float from, float to);
    void Restart();

    std::vector<Particle> m_particles;
    float m_time = 0, m_delayLeft = 0, m_rateCarry = 0;
    std::vector<int> m_burstFired;
    bool m_playing = false, m_emitting = false;
};

}  // namespace ww
