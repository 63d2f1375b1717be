// What the physics components share behind the public headers: the Box2D world and the lists the step
// walks. Only sources under src/engine/physics include this.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "ContactDispatcher.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace ww {

class AreaEffector;
class Collider;
class Component;
class Engine;
class Joint;
class RigidBody;
class SurfaceEffector;
class WaterArea;

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
inline Collider* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
inline RigidBody* RigidBodyOf(b2Body* b) {
    return reinterpret_cast<RigidBody*>(b->GetUserData().pointer);
}
inline bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
// A pure z rotation, without the trigonometry of a full Euler conversion.
inline Quat ZRotation(float radians) {
    return {0, 0, std::sin(radians * 0.5f), std::cos(radians * 0.5f)};
}
// The same from the sine and cosine Box2D keeps for each body, by the half-angle identities (no trig).
inline Quat ZRotation(const b2Rot& r) {
    if (r.c > -0.9f) {
        float ch = std::sqrt(0.5f * (1 + r.c));
        return {0, 0, r.s / (2 * ch), ch};
    }
    float sh = std::sqrt(0.5f * (1 - r.c));
    sh = r.s < 0 ? -sh : sh;
    return {0, 0, sh, r.s / (2 * sh)};
}

// What every joint definition takes from Joint::Create's arguments: the two bodies, where each anchor
// sits on its body, and whether the joined bodies still collide.
template <class JointDef>
void ConnectJointDef(JointDef& d, b2Body* a, b2Body* b, Vec2 worldA, Vec2 worldB, bool collide) {
    d.bodyA = a;
    d.bodyB = b;
    d.localAnchorA = a->GetLocalPoint(ToB2(worldA));
    d.localAnchorB = b->GetLocalPoint(ToB2(worldB));
    d.collideConnected = collide;
}
// A rope or spring length Box2D accepts: never below its slop, and one unit when not a number.
inline float JointLength(float d) {
    return std::max(std::isfinite(d) ? d : 1.0f, b2_linearSlop);
}
inline void WakeJointBodies(b2Joint* j) {
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

// Logs "<Type> on <object path>: <text>" through the engine log of the component's scene.
void ReportProblem(const Component& c, LogLevel level, std::string_view text);

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e);
    ~Impl();

    // Attachments, joints and transform moves made since the last step.
    void Flush();
    // The part of Flush that needs no transform walk: new colliders, masses and joints.
    void ResolvePending();
    bool HasPending() const { return !pendingColliders.empty() || !massDirty.empty() || jointsDirty; }
    void SyncTransforms();
    void ApplyMoves(float dt);
    void ApplyEffectors(float dt);
    void WakeAll();
    void FinishMoves();
    void WriteBack();
    void SortBodies();

    void AddBody(RigidBody* rb);
    void RemoveBody(RigidBody* rb);
    void QueueCollider(Collider* c);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    void JointsChanged() { jointsDirty = true; }
    void MassChanged(RigidBody* rb);

    template <class T>
    static void Erase(std::vector<T*>& v, T* item) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (*it == item) {
                v.erase(it);
                return;
            }
        }
    }

    Engine& engine;
    b2World world;
    ContactDispatcher dispatcher;
    b2Body* anchorBody = nullptr;  // static body at the origin for joints fixed to the world

    std::vector<RigidBody*> bodies;  // with a Box2D body; ancestors before descendants
    bool bodiesUnsorted = false;
    std::vector<Collider*> colliders;       // enabled ones
    std::vector<Collider*> looseColliders;  // attached, but not on their body's own object
    std::vector<Handle<Collider>> pendingColliders;
    std::vector<Joint*> joints;  // enabled ones
    bool jointsDirty = false;
    std::vector<RigidBody*> massDirty;
    std::vector<RigidBody*> movers;  // with a move or turn waiting for the next step
    void StopMoving(RigidBody* rb);
    std::vector<AreaEffector*> areaEffectors;
    std::vector<SurfaceEffector*> surfaceEffectors;
    std::vector<WaterArea*> waters;
};

}  // namespace ww
