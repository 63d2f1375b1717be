/*
 * Ties a component's settings to a Box2D joint that comes and goes with its bodies. Setters store
 * a value and call Rebuild, which destroys the joint at once and marks the joint list dirty; the
 * next pass over that list calls Resolve, which makes a new one through the subclass's Create.
 * Until then m_joint is null and the anchor getters compute from the transforms instead.
 */
#include "engine/physics/Joint.h"

#include "PhysicsInternal.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace ww {

Joint::~Joint() = default;

void Joint::Reflect(Reflector& r) {
    r.Ref("otherBody", otherBody);
    r.Field("anchor", anchor);
    r.Field("otherAnchor", otherAnchor);
    r.Field("matchOtherAnchor", matchOtherAnchor);
    r.Field("enableCollision", enableCollision);
    // Loading writes the fields directly, past the setters, so the wish for a connection and the
    // rebuild are settled here.
    if (r.IsReading()) {
        m_wantsConnection = static_cast<bool>(otherBody);
        Rebuild();
    }
}

void Joint::OnEnable() {
    GetEngine().GetPhysics().Internal().AddJoint(this);
}

void Joint::OnDisable() {
    // The Box2D joint goes first; once off the list, no pass would resolve this joint again.
    Release();
    GetEngine().GetPhysics().Internal().RemoveJoint(this);
}

RigidBody* Joint::AttachedBody() const {
    Node* go = GetNode();
    return go ? go->Get<RigidBody>() : nullptr;
}

RigidBody* Joint::OtherBody() const {
    return otherBody.Get();
}

void Joint::SetOtherBody(RigidBody* body) {
    otherBody = body;
    m_wantsConnection = body != nullptr;
    Rebuild();
}

void Joint::SetAnchor(Vec2 a) {
    anchor = a;
    Rebuild();
}

void Joint::SetOtherAnchor(Vec2 a) {
    otherAnchor = a;
    // Left on, matching would overwrite the given anchor in the next Resolve.
    matchOtherAnchor = false;
    Rebuild();
}

void Joint::SetMatchOtherAnchor(bool on) {
    matchOtherAnchor = on;
    Rebuild();
}

void Joint::SetEnableCollision(bool on) {
    enableCollision = on;
    Rebuild();
}

void Joint::Rebuild() {
    Release();
    Node* go = GetNode();
    if (go && go->GetEngine() && IsLive())
        go->GetEngine()->GetPhysics().Internal().JointsChanged();
}

void Joint::Release() {
    if (m_joint) {
        GetEngine().GetPhysics().Internal().world.DestroyJoint(m_joint);
        m_joint = nullptr;
    }
    // Both bodies hold raw pointers to this joint, so each list must drop it.
    if (m_ownBody) PhysicsWorld::Impl::Erase(m_ownBody->m_joints, this);
    if (m_otherBody) PhysicsWorld::Impl::Erase(m_otherBody->m_joints, this);
    m_ownBody = m_otherBody = nullptr;
}

void Joint::Resolve(PhysicsWorld::Impl& w) {
    if (m_joint || !IsLive()) return;
    RigidBody* own = AttachedBody();
    if (!own) {
        if (!m_reported)
            ReportProblem(*this, LogLevel::Error, "needs a RigidBody on its own object; it does nothing");
        m_reported = true;
        return;
    }
    RigidBody* other = otherBody.Get();
    if (other) m_wantsConnection = true;
    // A joint whose connected body went waits for a new one rather than pinning itself to the world.
    if (m_wantsConnection && !other) return;
    // Returning without a report leaves the joint unmade, to be tried again in a later pass.
    if (!own->m_body || (other && !other->m_body)) return;  // a body is inactive for now
    if (other == own) {
        if (!m_reported)
            ReportProblem(*this, LogLevel::Error, "is connected to its own body; it does nothing");
        m_reported = true;
        return;
    }
    Vec2 worldB = GetTransform().PointToWorld(Vec3(anchor)).XY();
    if (matchOtherAnchor)
        otherAnchor = other ? other->GetTransform().PointToLocal(Vec3(worldB)).XY() : worldB;
    // With no other body, otherAnchor is already a world position.
    Vec2 worldA = other ? other->GetTransform().PointToWorld(Vec3(otherAnchor)).XY() : otherAnchor;
    if (!IsFinite(worldA) || !IsFinite(worldB)) {
        if (!m_reported) ReportProblem(*this, LogLevel::Error, "anchor is not a number; it does nothing");
        m_reported = true;
        return;
    }
    // The other body, or anchorBody for the world, is always A and the joint's own body B;
    // WorldAnchor and ConnectedWorldAnchor rely on that order.
    m_joint = Create(w.world, other ? other->m_body : w.anchorBody, own->m_body, worldA, worldB);
    if (!m_joint) return;
    m_ownBody = own;
    own->m_joints.push_back(this);
    if (other) {
        m_otherBody = other;
        other->m_joints.push_back(this);
    }
}

Vec2 Joint::WorldAnchor() const {
    if (m_joint) return FromB2(m_joint->GetAnchorB());
    return GetTransform().PointToWorld(Vec3(anchor)).XY();
}

Vec2 Joint::ConnectedWorldAnchor() const {
    if (m_joint) return FromB2(m_joint->GetAnchorA());
    RigidBody* other = otherBody.Get();
    return other ? other->GetTransform().PointToWorld(Vec3(otherAnchor)).XY() : otherAnchor;
}

Vec2 Joint::ReactionForce() const {
    if (!m_joint) return {};
    // Box2D keeps impulses and wants the inverse step: at 0.02 seconds, an impulse of 3 reads as a
    // force of 150.
    float dt = GetEngine().GetTime().FixedDeltaTime();
    return FromB2(m_joint->GetReactionForce(1.0f / dt));
}

float Joint::ReactionTorque() const {
    if (!m_joint) return 0;
    float dt = GetEngine().GetTime().FixedDeltaTime();
    return m_joint->GetReactionTorque(1.0f / dt);
}

}  // namespace ww
