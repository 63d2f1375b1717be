// A body simulated by the physics world. Colliders on its object and on descendants without a body of
// their own make up its shape. Positions are world units, angles degrees (counter-clockwise), angular
// velocities degrees per second, forces in mass units times units per second squared.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsWorld.h"

class b2Body;

namespace ww {

class Collider;
class Joint;
class Reflector;

enum class BodyType { Dynamic, Kinematic, Static };
// Force: continuous, applied over the next physics step. Impulse: an instant change of momentum.
enum class ForceMode { Force, Impulse };

class RigidBody : public Component {
    WW_COMPONENT(RigidBody)
public:
    ~RigidBody() override;
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    BodyType GetBodyType() const { return bodyType; }
    // Allowed at any time, also in contact handlers. Static bodies stop; a switch back resumes from rest.
    void SetBodyType(BodyType type);
    // A body that is not simulated keeps its place and takes part in no contact or query.
    bool Simulated() const { return simulated; }
    void SetSimulated(bool on);

    // Mass in mass units. With massFromColliders it comes from the colliders' areas and densities.
    float Mass() const;
    void SetMass(float mass);  // also turns massFromColliders off
    bool MassFromColliders() const { return massFromColliders; }
    void SetMassFromColliders(bool on);
    // Rotational inertia about the centre of mass.
    float Inertia() const;
    Vec2 WorldCenterOfMass() const;

    float GravityScale() const { return gravityScale; }
    void SetGravityScale(float s);
    // Velocity damping per second (linear and angular).
    float LinearDamping() const { return linearDamping; }
    void SetLinearDamping(float d);
    float AngularDamping() const { return angularDamping; }
    void SetAngularDamping(float d);
    bool FreezeRotation() const { return freezeRotation; }
    void SetFreezeRotation(bool on);
    // Swept collision against other moving bodies as well as static ones (for fast small bodies).
    bool Continuous() const { return continuous; }
    void SetContinuous(bool on);

    // Physics pose. Setting it teleports the body and its transform at once.
    Vec2 Position() const;
    void SetPosition(Vec2 p);
    float Rotation() const;  // not wrapped: a body that turned twice reads 720
    void SetRotation(float degrees);
    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vec2 PointVelocity(Vec2 worldPoint) const;

    // Moves that arrive exactly at the target at the end of the next physics step, pushing what is in
    // the way (the way to drive kinematic platforms). The velocity set before the move is kept.
    void MovePosition(Vec2 target);
    void MoveRotation(float degrees);

    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque in mass units times units squared per second squared (radians), or an angular impulse.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    // Colliders that make up this body right now.
    const std::vector<Collider*>& AttachedColliders() const;

    // Writes type, position, rotation, velocity and angular velocity (for the bot's scene dump).
    void WriteState(Reflector& out) const;
    // The same as a one-line JSON object.
    std::string StateJson() const;

    // Bridge internals (the physics sources only).
    b2Body* B2Body() const { return m_body; }

private:
    friend class Collider;
    friend class Joint;
    friend struct PhysicsWorld::Impl;

    void CreateBody();
    void DestroyBody();
    void ApplySettings();
    void ApplyMass();
    void ResetMotion();

    // Designer fields.
    BodyType bodyType = BodyType::Dynamic;
    bool simulated = true;
    bool massFromColliders = false;
    float mass = 1;
    float gravityScale = 1;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool freezeRotation = false;
    bool continuous = false;
    bool allowSleep = true;

    b2Body* m_body = nullptr;
    Transform* m_transform = nullptr;  // the owner's, cached for the per-step walks
    // Motion kept while there is no physics body.
    Vec2 m_velocity;
    float m_angularVelocity = 0;
    // Pending moves to the end of the next step.
    bool m_moving = false, m_turning = false;
    Vec2 m_moveTarget;
    float m_turnTarget = 0;
    Vec2 m_keptVelocity;
    float m_keptAngularVelocity = 0;
    // The transform pose last written or seen, to tell game moves from our own write-back.
    Vec3 m_syncedPosition;
    Quat m_syncedRotation;
    Vec3 m_scaleSeen = Vec3::One();
    uint32_t m_changesSeen = 0;  // the transform's change count when last read  // the scale its own
                                 // colliders were last checked against
    int m_depth = 0;
    bool m_massDirty = false;
    bool m_wasAwake = true;
    bool m_movedThisStep = false;
    std::vector<Collider*> m_colliders;
    std::vector<Joint*> m_joints;
};

}  // namespace ww
