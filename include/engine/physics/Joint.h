// A constraint between the rigid body on the joint's own object and a connected body (or, when none was
// ever given, a fixed point of the world). Anchors are in the local units of their object; a connected
// anchor without a connected body is a world point. A joint whose connected body goes stops acting until
// it is given a new one. Joints may be enabled, disabled and reconfigured at any time.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsWorld.h"

class b2Body;
class b2Joint;
class b2World;

namespace ww {

class RigidBody;

class Joint : public Component {
public:
    ~Joint() override;
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    // The body on the joint's own object.
    RigidBody* AttachedBody() const;
    RigidBody* OtherBody() const;
    // Null anchors the joint to the world at the connected anchor.
    void SetOtherBody(RigidBody* body);
    // True while the constraint acts in the simulation.
    bool IsConnected() const { return m_joint != nullptr; }

    Vec2 Anchor() const { return anchor; }
    void SetAnchor(Vec2 a);
    Vec2 OtherAnchor() const { return otherAnchor; }
    // Also turns matchOtherAnchor off, so the value given is the one used.
    void SetOtherAnchor(Vec2 a);
    // When set, the connected anchor is placed where the anchor is at the moment the joint is made.
    bool MatchOtherAnchor() const { return matchOtherAnchor; }
    void SetMatchOtherAnchor(bool on);
    // Whether the two joined bodies still collide with each other.
    bool EnableCollision() const { return enableCollision; }
    void SetEnableCollision(bool on);

    Vec2 WorldAnchor() const;
    Vec2 ConnectedWorldAnchor() const;
    // Force and torque the joint applied in the last step.
    Vec2 ReactionForce() const;
    float ReactionTorque() const;

protected:
    // Pins and welds place the connected anchor on the anchor by default; ropes and springs keep it at
    // the connected body's origin.
    explicit Joint(bool autoOtherAnchor = true) : matchOtherAnchor(autoOtherAnchor) {}

    // Builds the Box2D joint between a (the connected body or the world) and b (own body), both anchors
    // given in world units. Subclasses read and may update their own fields.
    virtual b2Joint* Create(b2World& world, b2Body* a, b2Body* b, Vec2 worldAnchorA, Vec2 worldAnchorB) = 0;
    // The bodies' masses changed (springs scale their stiffness by mass).
    virtual void OnMassChanged() {}
    // Drops the Box2D joint and has it rebuilt from the fields before the next step.
    void Rebuild();
    b2Joint* PhysicsJoint() const { return m_joint; }

private:
    friend class RigidBody;
    friend struct PhysicsWorld::Impl;

    void Resolve(PhysicsWorld::Impl& w);
    void Release();

    // Designer fields.
    Handle<RigidBody> otherBody;
    Vec2 anchor;
    Vec2 otherAnchor;
    bool matchOtherAnchor;
    bool enableCollision = false;

    b2Joint* m_joint = nullptr;
    RigidBody* m_ownBody = nullptr;  // bodies the joint is registered with while it exists
    RigidBody* m_otherBody = nullptr;
    bool m_wantsConnection = false;  // a connected body was given; losing it breaks the joint
    bool m_reported = false;
};

}  // namespace ww
