// The 2D physics world of the engine: one per Engine, stepped once per fixed physics step. It keeps
// rigid bodies and colliders in step with their transforms, runs effectors and water, and delivers
// contact and trigger notifications after each step. Box2D stays behind this class and the physics
// components; none of its headers reach game code.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/physics/Collision.h"

namespace ww {

class Engine;
class Collider;
class DebugDraw;

// Bit i selects objects on layer i (Node::Layer()).
constexpr uint32_t kAllLayers = 0xffffffffu;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Units per second squared; (0, -9.81) by default.
    Vec2 Gravity() const;
    void SetGravity(Vec2 g);
    // Solver passes per step (8 and 3 by default); more is stiffer and slower.
    int VelocityIterations() const { return m_velocityIterations; }
    int PositionIterations() const { return m_positionIterations; }
    void SetIterations(int velocity, int position);
    // Whether resting bodies may fall asleep (on by default). Off, every body is simulated every step,
    // whatever its own allowSleep says; turning it off wakes the sleepers.
    bool SleepEnabled() const;
    void SetSleepEnabled(bool on);

    // One fixed step of dt seconds: transform moves and pending attachments, kinematic moves, effectors
    // and water, the solver, pose write-back, then notifications. The engine calls it in each physics step.
    void Step(float dt);
    // Physics steps run so far.
    long StepCount() const { return m_steps; }

    // Applies what changed since the last step (new and moved colliders, transform moves) so that
    // queries see the scene as it is now. Queries call it themselves.
    void SyncTransforms();

    // Every collider whose shape contains the point, triggers included, ordered by creation (oldest
    // first) so that the same scene always answers the same way.
    std::vector<Collider*> OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    // The first hit along the ray within maxDistance (world units). A ray that starts inside a shape
    // does not hit that shape.
    RayHit CastRay(Vec2 origin, Vec2 direction,
                       float maxDistance = std::numeric_limits<float>::infinity(), bool hitTriggers = true,
                       uint32_t layerMask = kAllLayers);

    // Outlines of colliders, joints and contact points drawn over the world each frame while on (off by
    // default; the debug-draw key switches it).
    bool DebugDrawOn() const { return m_debugDraw; }
    void SetDebugDraw(bool on) { m_debugDraw = on; }
    // Queues those outlines once; returns the number of shapes queued.
    int QueueDebugShapes(ww::DebugDraw& draw);

    // The world's own random stream: everything in the physics that varies at random (effector force and
    // speed variation) draws from it and from nothing else, so a run repeats step for step whatever the
    // frame rate and whatever particles and other frame-time code draw meanwhile. Seeded with a fixed
    // value at start; a level seeds it when it loads.
    Random& GetRandom() { return m_random; }
    void SeedRandom(uint64_t seed) { m_random.Seed(seed); }
    static constexpr uint64_t kDefaultSeed = 0x9e3779b97f4a7c15ull;

    // Box2D bodies alive right now (rigid bodies, static collider bodies and the world anchor).
    size_t BodyCount() const;
    // Replaces the Box2D world by a new one with the same settings when nothing with physics is left in
    // it, so that a scene built again simulates step for step as in a new engine (Box2D hands out its
    // internal ids from what earlier objects left behind, and the order of contacts follows those ids).
    // False, nothing changed, while anything with physics remains.
    bool StartAfresh();

    // The world's internals; only the physics components and their sources use it.
    struct Impl;
    Impl& Internal() { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
    int m_velocityIterations = 8;
    int m_positionIterations = 3;
    long m_steps = 0;
    Random m_random{kDefaultSeed};
    bool m_debugDraw = false;
};

}  // namespace ww
