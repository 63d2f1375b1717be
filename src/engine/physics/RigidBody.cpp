#include "engine/physics/RigidBody.h"

#include <string>

#include "PhysicsInternal.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"

namespace ww {

namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

PhysicsWorld::Impl& WorldOf(const Component& c) {
    return c.GetEngine().GetPhysics().Internal();
}

// Colliders added since the last step give the body its shape and mass before a force needs them.
void Settle(const Component& c) {
    PhysicsWorld::Impl& w = WorldOf(c);
    if (w.HasPending()) w.ResolvePending();
}

}  // namespace

RigidBody::~RigidBody() = default;

void RigidBody::Reflect(Reflector& r) {
    r.Enum("bodyType", bodyType, {"Dynamic", "Kinematic", "Static"});
    r.Field("simulated", simulated);
    r.Field("massFromColliders", massFromColliders);
    r.Field("mass", mass, 0.0f, 100000.0f);
    r.Field("gravityScale", gravityScale);
    r.Field("linearDamping", linearDamping, 0.0f, 1000.0f);
    r.Field("angularDamping", angularDamping, 0.0f, 1000.0f);
    r.Field("freezeRotation", freezeRotation);
    r.Field("continuous", continuous);
    r.Field("allowSleep", allowSleep);
    if (r.IsReading() && m_body) ApplySettings();
}

// Reports the live state, which comes from the body when there is one and from the transform and
// stored velocities otherwise. The values go through locals because the reflector needs variables
// it can refer to.
void RigidBody::WriteState(Reflector& out) const {
    BodyType type = bodyType;
    Vec2 position = Position();
    float rotation = Rotation();
    Vec2 velocity = Velocity();
    float angularVelocity = AngularVelocity();
    bool awake = IsAwake();
    out.Enum("bodyType", type, {"Dynamic", "Kinematic", "Static"});
    out.Field("position", position);
    out.Field("rotation", rotation);
    out.Field("velocity", velocity);
    out.Field("angularVelocity", angularVelocity);
    out.Field("awake", awake);
}

void RigidBody::OnEnable() {
    CreateBody();
    PhysicsWorld::Impl& w = WorldOf(*this);
    w.AddBody(this);
    // Colliders here and below may belong to this body now rather than to one further up.
    std::vector<Collider*> colliders;
    GetNode()->FindAllInSubtree(colliders);
    for (Collider* c : colliders)
        if (c->IsLive()) w.QueueCollider(c);
    w.JointsChanged();
}

void RigidBody::OnDisable() {
    DestroyBody();
}

void RigidBody::CreateBody() {
    PhysicsWorld::Impl& w = WorldOf(*this);
    const Transform& t = GetTransform();
    Vec3 p = t.Position();
    Quat q = t.Rotation();
    if (!IsFinite(p.XY())) {
        ReportProblem(*this, LogLevel::Error, "position is not a number; the body starts at the origin");
        p = {0, 0, 0};
    }
    b2BodyDef def;
    def.type = ToB2(bodyType);
    def.position = ww::ToB2(p.XY());
    def.angle = q.ZAngle() * kDeg2Rad;
    // Either what a setter stored or what DestroyBody saved, so disabling and enabling the
    // component again does not stop its motion.
    def.linearVelocity = ww::ToB2(m_velocity);
    def.angularVelocity = m_angularVelocity * kDeg2Rad;
    // The way back from a Box2D body to this component. It holds only while the component lives,
    // so the body has to be destroyed first.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    if (!std::isfinite(def.angle)) def.angle = 0;
    m_body = w.world.CreateBody(&def);
    m_transform = &GetTransform();
    // Body and transform agree at this moment, so this pose and the change count become the
    // starting point for telling later moves apart.
    m_syncedPosition = p;
    m_syncedRotation = q;
    m_changesSeen = t.ChangeCount();
    m_wasAwake = true;
    ApplySettings();
}

void RigidBody::DestroyBody() {
    if (!m_body) return;
    PhysicsWorld::Impl& w = WorldOf(*this);
    // Joints go first and wait to be rebuilt, so none is left pointing at a destroyed body.
    std::vector<Joint*> joints = m_joints;
    for (Joint* j : joints)
        j->Release();
    w.JointsChanged();
    // The velocities have to be read before the body is destroyed; Velocity and CreateBody use
    // them afterwards.
    m_velocity = FromB2(m_body->GetLinearVelocity());
    m_angularVelocity = m_body->GetAngularVelocity() * kRad2Deg;
    std::vector<Collider*> colliders;
    // Empties the member list but keeps the colliders at hand, since they still have to drop their
    // fixtures and be queued again below.
    colliders.swap(m_colliders);
    // The fixtures go with the body; Box2D reports the end of their contacts while the colliders are
    // still whole.
    w.world.DestroyBody(m_body);
    m_body = nullptr;
    w.StopMoving(this);
    w.RemoveBody(this);
    for (Collider* c : colliders) {
        c->DropFixtures(w);
        if (c->IsLive()) w.QueueCollider(c);  // it may join a body further up, or stand alone
    }
}

// Pushes the stored settings to the body in one go. A factor that is not finite is replaced in the
// field itself, so it is reported once and not again on the next call. Negative damping stays in
// the field, but the body gets 0.
void RigidBody::ApplySettings() {
    if (!m_body) return;
    auto finite = [this](float& v, float fallback, const char* name) {
        if (std::isfinite(v)) return;
        ReportProblem(*this, LogLevel::Error,
                      std::string(name) + " is not a number; using " + std::to_string(fallback));
        v = fallback;
    };
    finite(gravityScale, 1, "gravityScale");
    finite(linearDamping, 0, "linearDamping");
    finite(angularDamping, 0.05f, "angularDamping");
    if (m_body->GetType() != ToB2(bodyType)) m_body->SetType(ToB2(bodyType));
    m_body->SetGravityScale(gravityScale);
    m_body->SetLinearDamping(std::max(linearDamping, 0.0f));
    m_body->SetAngularDamping(std::max(angularDamping, 0.0f));
    m_body->SetFixedRotation(freezeRotation);
    m_body->SetBullet(continuous);
    m_body->SetSleepingAllowed(allowSleep);
    if (m_body->IsEnabled() != simulated) m_body->SetEnabled(simulated);
    // Comes last because a change of type or of fixed rotation makes Box2D recompute the mass from
    // the fixtures, which would undo a mass set by hand.
    ApplyMass();
}

// Gives a dynamic body the mass asked for, unless its colliders decide it, and then tells the
// joints, whose springs are tuned to the masses. Clearing the flag without a body loses nothing,
// as CreateBody ends up here too.
void RigidBody::ApplyMass() {
    m_massDirty = false;
    if (!m_body) return;
    if (m_body->GetType() == b2_dynamicBody && !massFromColliders) {
        // Written as a negation so that NaN fails the test as well as zero and negative masses.
        if (!(mass > 0) || !std::isfinite(mass)) {
            ReportProblem(*this, LogLevel::Error,
                          "mass must be above 0, got " + std::to_string(mass) + "; using 1");
            mass = 1;
        }
        // Keep the shape's centre and the distribution of its inertia, scaled to the mass asked for.
        b2MassData md;
        // Starts again from the fixtures, so that the scaling does not build on the result of an
        // earlier call.
        m_body->ResetMassData();
        m_body->GetMassData(&md);
        // Box2D gives md.I about the body's origin, but only the part about the centre of mass
        // scales simply. With mass 2, I 1.5 and the centre 0.5 away, the centre term is 0.5 and
        // the rest 1. Asking for mass 6 makes that 3, and moving back to the origin adds 6 * 0.25,
        // giving 4.5. A body without mass gets inertia 0, which also avoids dividing by zero.
        float centreTerm = md.mass * b2Dot(md.center, md.center);
        float inertia = md.mass > 0 ? (md.I - centreTerm) * (mass / md.mass) : 0.0f;
        md.mass = mass;
        md.I = inertia > 0 ? inertia + mass * b2Dot(md.center, md.center) : 0.0f;
        m_body->SetMassData(&md);
    }
    for (Joint* j : m_joints)
        j->OnMassChanged();
}

void RigidBody::SetBodyType(BodyType type) {
    bodyType = type;
    if (!m_body) return;
    if (m_body->GetType() != ToB2(type)) m_body->SetType(ToB2(type));
    if (type == BodyType::Static) WorldOf(*this).StopMoving(this);
    // The change of type has reset the mass data, so a mass set by hand must be put back.
    ApplyMass();
}

void RigidBody::SetSimulated(bool on) {
    simulated = on;
    if (m_body && m_body->IsEnabled() != on) m_body->SetEnabled(on);
}

float RigidBody::Mass() const {
    if (!m_body) return mass;
    GetEngine().GetPhysics().SyncTransforms();
    return m_body->GetType() == b2_dynamicBody ? m_body->GetMass() : 0.0f;
}

void RigidBody::SetMass(float m) {
    mass = m;
    // A mass given by hand has no effect while the colliders decide, because ApplyMass then leaves
    // the body alone.
    massFromColliders = false;
    ApplyMass();
}

void RigidBody::SetMassFromColliders(bool on) {
    massFromColliders = on;
    if (!m_body) return;
    // When the colliders take over, ApplyMass does not touch the mass data, so the old hand-set
    // mass has to be cleared here.
    m_body->ResetMassData();
    ApplyMass();
}

float RigidBody::Inertia() const {
    if (!m_body) return 0;
    GetEngine().GetPhysics().SyncTransforms();
    b2Vec2 c = m_body->GetLocalCenter();
    // Box2D measures inertia about the body's origin; taking off mass times squared distance
    // leaves it about the centre of mass. For mass 6, centre 0.5 away and 4.5 from Box2D, the
    // result is 3.
    return m_body->GetInertia() - m_body->GetMass() * b2Dot(c, c);
}

Vec2 RigidBody::WorldCenterOfMass() const {
    if (!m_body) return Position();
    GetEngine().GetPhysics().SyncTransforms();
    return FromB2(m_body->GetWorldCenter());
}

void RigidBody::SetGravityScale(float s) {
    gravityScale = s;
    // Going through ApplySettings gets a value that is not finite reported and replaced.
    if (m_body) ApplySettings();
}

void RigidBody::SetLinearDamping(float d) {
    linearDamping = d;
    if (m_body) ApplySettings();
}

void RigidBody::SetAngularDamping(float d) {
    angularDamping = d;
    if (m_body) ApplySettings();
}

void RigidBody::SetFreezeRotation(bool on) {
    freezeRotation = on;
    if (!m_body || m_body->IsFixedRotation() == on) return;
    m_body->SetFixedRotation(on);  // resets the mass data
    ApplyMass();
}

void RigidBody::SetContinuous(bool on) {
    continuous = on;
    if (m_body) m_body->SetBullet(on);
}

Vec2 RigidBody::Position() const {
    return m_body ? FromB2(m_body->GetPosition()) : GetTransform().Position().XY();
}

// Teleports the body at once, keeping the transform's z. Transform and body are both set, and the
// synced pose is recorded last so that it matches what was just written. MovePosition is the
// counterpart that leaves the move to the world.
void RigidBody::SetPosition(Vec2 p) {
    if (!IsFinite(p)) {
        ReportProblem(*this, LogLevel::Error, "SetPosition with a position that is not a number; ignored");
        return;
    }
    Transform& t = GetTransform();
    Vec3 cur = t.Position();
    t.SetPosition({p.x, p.y, cur.z});
    if (!m_body) return;
    m_body->SetTransform(ww::ToB2(p), m_body->GetAngle());
    m_body->SetAwake(true);
    m_syncedPosition = t.Position();
    m_syncedRotation = t.Rotation();
}

float RigidBody::Rotation() const {
    return m_body ? m_body->GetAngle() * kRad2Deg : GetTransform().Rotation().ZAngle();
}

void RigidBody::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        ReportProblem(*this, LogLevel::Error, "SetRotation with an angle that is not a number; ignored");
        return;
    }
    Transform& t = GetTransform();
    // ZRotation takes radians, whereas ZAngle, used in Rotation, returns degrees.
    t.SetRotation(ZRotation(degrees * kDeg2Rad));
    if (!m_body) return;
    m_body->SetTransform(m_body->GetPosition(), degrees * kDeg2Rad);
    m_body->SetAwake(true);
    m_syncedPosition = t.Position();
    m_syncedRotation = t.Rotation();
}

Vec2 RigidBody::Velocity() const {
    return m_body ? FromB2(m_body->GetLinearVelocity()) : m_velocity;
}

void RigidBody::SetVelocity(Vec2 v) {
    if (!IsFinite(v)) {
        ReportProblem(*this, LogLevel::Error, "SetVelocity with a velocity that is not a number; ignored");
        return;
    }
    m_velocity = v;
    if (m_body) m_body->SetLinearVelocity(ww::ToB2(v));
}

float RigidBody::AngularVelocity() const {
    return m_body ? m_body->GetAngularVelocity() * kRad2Deg : m_angularVelocity;
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    m_angularVelocity = degreesPerSecond;
    if (m_body) m_body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

// Adds the spin to the body's own velocity. At velocity (1, 0) and 180 degrees per second, a point
// 2 to the right of the centre of mass moves at about (1, 6.28). Without a body the stored spin is
// left out.
Vec2 RigidBody::PointVelocity(Vec2 worldPoint) const {
    return m_body ? FromB2(m_body->GetLinearVelocityFromWorldPoint(ww::ToB2(worldPoint))) : m_velocity;
}

void RigidBody::MovePosition(Vec2 target) {
    if (!IsFinite(target)) {
        ReportProblem(*this, LogLevel::Error, "MovePosition to a position that is not a number; ignored");
        return;
    }
    if (!m_body || bodyType == BodyType::Static) {
        SetPosition(target);
        return;
    }
    // One entry in movers serves both kinds of move, so the body is added only when neither is
    // waiting. A second call before the move is carried out just replaces the target.
    if (!m_moving && !m_turning) WorldOf(*this).movers.push_back(this);
    m_moving = true;
    m_moveTarget = target;
}

void RigidBody::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        ReportProblem(*this, LogLevel::Error, "MoveRotation to an angle that is not a number; ignored");
        return;
    }
    if (!m_body || bodyType == BodyType::Static) {
        SetRotation(degrees);
        return;
    }
    if (!m_moving && !m_turning) WorldOf(*this).movers.push_back(this);
    m_turning = true;
    m_turnTarget = degrees;
}

void RigidBody::AddForce(Vec2 force, ForceMode mode) {
    if (!m_body || !IsFinite(force)) return;
    Settle(*this);
    if (mode == ForceMode::Impulse)
        m_body->ApplyLinearImpulseToCenter(ww::ToB2(force), true);
    else
        m_body->ApplyForceToCenter(ww::ToB2(force), true);
}

// A push that misses the centre of mass also turns the body, so the pending colliders must have
// settled that centre first.
void RigidBody::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode) {
    if (!m_body || !IsFinite(force) || !IsFinite(worldPoint)) return;
    Settle(*this);
    if (mode == ForceMode::Impulse)
        m_body->ApplyLinearImpulse(ww::ToB2(force), ww::ToB2(worldPoint), true);
    else
        m_body->ApplyForce(ww::ToB2(force), ww::ToB2(worldPoint), true);
}

void RigidBody::AddTorque(float torque, ForceMode mode) {
    if (!m_body || !std::isfinite(torque)) return;
    Settle(*this);
    if (mode == ForceMode::Impulse)
        m_body->ApplyAngularImpulse(torque, true);
    else
        m_body->ApplyTorque(torque, true);
}

bool RigidBody::IsAwake() const {
    return m_body && m_body->IsAwake();
}

void RigidBody::WakeUp() {
    if (m_body) m_body->SetAwake(true);
}

void RigidBody::Sleep() {
    if (m_body) m_body->SetAwake(false);
}

// Settles first so that colliders still in the queue are counted. The reference is to the live
// list, which changes as colliders come and go; copy it before doing anything that adds or removes
// them.
const std::vector<Collider*>& RigidBody::AttachedColliders() const {
    if (m_body) Settle(*this);
    return m_colliders;
}

}  // namespace ww
