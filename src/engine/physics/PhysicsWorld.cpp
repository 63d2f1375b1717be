/*
 * Runs a Box2D world in step with the scene's transforms. Bodies, colliders and joints are
 * registered in the Impl's lists, and changes gather in queues and dirty flags until a flush
 * settles them. A step pulls moved transforms into Box2D, applies moves and effectors, solves,
 * writes the poses back and only then lets the contact dispatcher call handlers. Point and ray
 * queries flush first, so they see changes made since the last step. The pose and change count
 * remembered for each body tell the game's own moves from those the step wrote itself.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <string>

#include "PhysicsDebugDraw.h"
#include "PhysicsInternal.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RenderSystem.h"
#include "engine/physics/AreaEffector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SurfaceEffector.h"
#include "engine/physics/WaterArea.h"

namespace ww {

namespace {

// A layer outside 0 to 31 counts as layer 0, because a shift by 32 or more is undefined. Layer 5
// gives the bit 32.
uint32_t LayerBit(const Node* go) {
    int layer = go->Layer();
    return layer >= 0 && layer < 32 ? 1u << layer : 1u;
}

int DepthOf(const Node* go) {
    int d = 0;
    for (const Node* g = go->Parent(); g; g = g->Parent())
        ++d;
    return d;
}

}  // namespace

// A component without an object, or whose object has no engine, logs nothing.
void ReportProblem(const Component& c, LogLevel level, std::string_view text) {
    Node* go = c.GetNode();
    Engine* engine = go ? go->GetEngine() : nullptr;
    if (!engine) return;
    std::string line(c.TypeName());
    line += " on ";
    line += go->Path();
    line += ": ";
    line += text;
    engine->GetLog().Write(level, line);
}

PhysicsWorld::Impl::Impl(Engine& e) : engine(e), world(b2Vec2(0, -9.81f)) {
    world.SetContactListener(&dispatcher);
    b2BodyDef def;
    // A default definition makes a static body at the origin. StartAfresh counts on this being the
    // only body of an empty world.
    anchorBody = world.CreateBody(&def);
}

PhysicsWorld::Impl::~Impl() {
    // The dispatcher is declared after the world and so is destroyed before it; the world must not
    // be left pointing at it.
    world.SetContactListener(nullptr);
}

void PhysicsWorld::Impl::AddBody(RigidBody* rb) {
    rb->m_depth = DepthOf(rb->GetNode());
    bodies.push_back(rb);
    bodiesUnsorted = true;
}

void PhysicsWorld::Impl::RemoveBody(RigidBody* rb) {
    Erase(bodies, rb);
    if (rb->m_massDirty) {
        rb->m_massDirty = false;
        Erase(massDirty, rb);
    }
}

// The flag keeps a collider in the queue once, however often it changes before the next flush.
void PhysicsWorld::Impl::QueueCollider(Collider* c) {
    if (c->m_queued) return;
    c->m_queued = true;
    pendingColliders.emplace_back(c);
}

void PhysicsWorld::Impl::AddCollider(Collider* c) {
    colliders.push_back(c);
}
void PhysicsWorld::Impl::RemoveCollider(Collider* c) {
    Erase(colliders, c);
}

void PhysicsWorld::Impl::AddJoint(Joint* j) {
    joints.push_back(j);
    jointsDirty = true;
}

void PhysicsWorld::Impl::RemoveJoint(Joint* j) {
    Erase(joints, j);
}

// The flag keeps duplicates out of massDirty, so the single Erase in RemoveBody is enough to leave
// no pointer behind.
void PhysicsWorld::Impl::MassChanged(RigidBody* rb) {
    if (rb->m_massDirty) return;
    rb->m_massDirty = true;
    massDirty.push_back(rb);
}

void PhysicsWorld::Impl::SortBodies() {
    // Write-back goes parents first, so that a child body's pose is not moved again by its parent's.
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](const RigidBody* a, const RigidBody* b) { return a->m_depth < b->m_depth; });
    bodiesUnsorted = false;
}

void PhysicsWorld::Impl::SyncTransforms() {
    for (RigidBody* rb : bodies) {
        const Transform& t = *rb->m_transform;
        // Nothing can have moved, turned, scaled or re-parented a transform whose count stayed.
        if (t.ChangeCount() == rb->m_changesSeen) continue;
        Vec3 p = t.Position();
        Quat q = t.Rotation();
        // WriteBack remembers the pose it wrote, so a difference here means that something other
        // than the step moved the object.
        if (p != rb->m_syncedPosition || q != rb->m_syncedRotation) {
            // The game moved the object (or a parent): the body jumps there. The angle stays continuous
            // so that hinge limits measured from it do not see a sudden turn.
            b2Body* b = rb->m_body;
            float angle = b->GetAngle();
            if (q != rb->m_syncedRotation) {
                // Adds the short way round to the body's unwrapped angle: with the body at 350
                // degrees and the object now at 10, the difference of -340 wraps to 20 and the
                // body goes to 370.
                float turn = WrapDegrees(q.ZAngle() - angle * kRad2Deg) * kDeg2Rad;
                if (std::isfinite(turn)) angle += turn;
            }
            // A position that is not finite leaves the body where it stands.
            b2Vec2 to = IsFinite(p.XY()) ? ToB2(p.XY()) : b->GetPosition();
            b->SetTransform(to, angle);
            b->SetAwake(true);
            rb->m_syncedPosition = p;
            rb->m_syncedRotation = q;
        }
        const Node* go = rb->GetNode();
        int depth = go->Parent() ? DepthOf(go) : 0;
        if (depth != rb->m_depth) {
            rb->m_depth = depth;
            bodiesUnsorted = true;
        }
        // Colliders on the body's own object share its transform: only their scale can change.
        Vec3 scale = t.WorldScale();
        rb->m_changesSeen = t.ChangeCount();
        if (scale == rb->m_scaleSeen) continue;
        rb->m_scaleSeen = scale;
        for (Collider* c : rb->m_colliders) {
            // Loose colliders follow their own transforms and are looked at in the loop below.
            if (c->m_loose || scale == c->m_builtScale) continue;
            c->m_shapeDirty = true;
            QueueCollider(c);
        }
    }
    // A loose collider can shift against its body without the body's object changing, so its own
    // transform is watched. One that has a body of its own takes that body along.
    for (Collider* c : looseColliders) {
        const Transform& ct = *c->m_transform;
        if (ct.ChangeCount() == c->m_changesSeen) continue;
        if (c->m_ownBody) {
            const Transform& t = ct;
            Vec3 p = t.Position();
            Quat q = t.Rotation();
            if (p != c->m_syncedPosition || q != c->m_syncedRotation) {
                float angle = q.ZAngle() * kDeg2Rad;
                if (IsFinite(p.XY()) && std::isfinite(angle)) c->m_ownBody->SetTransform(ToB2(p.XY()), angle);
                c->m_syncedPosition = p;
                c->m_syncedRotation = q;
            }
        }
        if (c->NeedsRebuild()) QueueCollider(c);
        ct.Position();  // read, so that the next change moves the count on
        c->m_changesSeen = ct.ChangeCount();
    }
}

void PhysicsWorld::Impl::Flush() {
    SyncTransforms();
    ResolvePending();
}

void PhysicsWorld::Impl::ResolvePending() {
    // Colliders first (they give bodies their mass), then masses, then joints (springs scale by mass).
    if (!pendingColliders.empty()) {
        std::vector<Handle<Collider>> pending;
        // Swapped out first, so a collider queued while another resolves goes into a fresh list
        // for the next flush and does not disturb this loop.
        pending.swap(pendingColliders);
        for (auto& h : pending) {
            if (Collider* c = h.Get()) {
                // Cleared before Resolve, so the collider can be queued again from inside it.
                c->m_queued = false;
                c->Resolve(*this);
            }
        }
    }
    if (!massDirty.empty()) {
        std::vector<RigidBody*> dirty;
        dirty.swap(massDirty);
        for (RigidBody* rb : dirty)
            rb->ApplyMass();
    }
    if (jointsDirty) {
        // Lowered before the loop, so a joint change made while resolving raises it again and is
        // not lost.
        jointsDirty = false;
        for (size_t i = 0; i < joints.size(); ++i)
            joints[i]->Resolve(*this);
    }
    if (bodiesUnsorted) SortBodies();
}

void PhysicsWorld::Impl::StopMoving(RigidBody* rb) {
    // With neither flag set the body is not waiting in movers, and the search is spared.
    if (!rb->m_moving && !rb->m_turning) return;
    rb->m_moving = rb->m_turning = false;
    Erase(movers, rb);
}

// Turns each target into the velocity that covers the distance in one step, so that the solver
// sees real motion on the way: 0.1 units in 0.02 seconds gives 5 units per second. The body's own
// velocities are set aside for FinishMoves to restore. dt must be above zero, which Step checks.
void PhysicsWorld::Impl::ApplyMoves(float dt) {
    for (RigidBody* rb : movers) {
        b2Body* b = rb->m_body;
        rb->m_keptVelocity = FromB2(b->GetLinearVelocity());
        rb->m_keptAngularVelocity = b->GetAngularVelocity();
        if (rb->m_moving) b->SetLinearVelocity(ToB2((rb->m_moveTarget - FromB2(b->GetPosition())) / dt));
        if (rb->m_turning) b->SetAngularVelocity((rb->m_turnTarget * kDeg2Rad - b->GetAngle()) / dt);
        b->SetAwake(true);
    }
}

void PhysicsWorld::Impl::FinishMoves() {
    for (RigidBody* rb : movers) {
        b2Body* b = rb->m_body;
        // Land exactly on the target whatever the solver made of it.
        b2Vec2 p = rb->m_moving ? ToB2(rb->m_moveTarget) : b->GetPosition();
        float a = rb->m_turning ? rb->m_turnTarget * kDeg2Rad : b->GetAngle();
        b->SetTransform(p, a);
        b->SetLinearVelocity(ToB2(rb->m_keptVelocity));
        b->SetAngularVelocity(rb->m_keptAngularVelocity);
        rb->m_moving = rb->m_turning = false;
        // Makes WriteBack write this body even if it is asleep by then.
        rb->m_movedThisStep = true;
    }
    movers.clear();
}

void PhysicsWorld::Impl::WriteBack() {
    for (RigidBody* rb : bodies) {
        b2Body* b = rb->m_body;
        bool awake = b->IsAwake();
        // A body that fell asleep in this step still moved a little before it did.
        bool write = (awake || rb->m_wasAwake || rb->m_movedThisStep) && b->GetType() != b2_staticBody;
        rb->m_wasAwake = awake;
        rb->m_movedThisStep = false;
        if (!write) continue;
        Transform& t = *rb->m_transform;
        const b2Transform& xf = b->GetTransform();
        // Box2D knows no z, so the object keeps the one last synced.
        t.SetPositionAndRotation({xf.p.x, xf.p.y, rb->m_syncedPosition.z}, ZRotation(xf.q));
        // Read back instead of copied from the body: rounding on the way through the transform
        // would otherwise look like a move by the game at the next sync.
        rb->m_syncedPosition = t.Position();
        rb->m_syncedRotation = t.Rotation();
        rb->m_changesSeen = t.ChangeCount();
    }
}

void PhysicsWorld::Impl::ApplyEffectors(float dt) {
    for (AreaEffector* e : areaEffectors)
        e->Apply(*this, dt);
    for (SurfaceEffector* e : surfaceEffectors)
        e->Apply(*this, dt);
    for (WaterArea* water : waters)
        water->Apply(*this, dt);
}

void PhysicsWorld::Impl::WakeAll() {
    for (RigidBody* rb : bodies)
        rb->m_body->SetAwake(true);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : m_impl(std::make_unique<Impl>(engine)) {
    // The hooks go with the engine, which outlives this world's use of them.
    engine.AddStageHook(Stage::Update, [this] {
        if (m_impl->engine.GetInput().KeyPressed(Key::DebugDraw)) m_debugDraw = !m_debugDraw;
    });
    // Last stage before drawing: the outlines show the world as this frame's steps left it.
    engine.AddStageHook(Stage::AsyncLoads, [this] {
        // Both hooks go through m_impl at each call, so they stay valid when StartAfresh replaces
        // it.
        if (m_debugDraw) QueueDebugShapes(m_impl->engine.GetRender().Debug());
    });
}

int PhysicsWorld::QueueDebugShapes(ww::DebugDraw& draw) {
    return DrawPhysicsDebug(*m_impl, draw).shapes;
}

// Defined here because deleting the Impl needs its complete type.
PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::Gravity() const {
    return FromB2(m_impl->world.GetGravity());
}

void PhysicsWorld::SetGravity(Vec2 g) {
    if (!IsFinite(g)) {
        m_impl->engine.GetLog().Error("PhysicsWorld: gravity must be finite; kept as it was");
        return;
    }
    m_impl->world.SetGravity(ToB2(g));
    // Sleeping bodies would not notice the change.
    m_impl->WakeAll();
}

// Out-of-range counts are pulled to the nearest limit: 0 becomes 1 and 500 becomes 100.
void PhysicsWorld::SetIterations(int velocity, int position) {
    m_velocityIterations = std::clamp(velocity, 1, 100);
    m_positionIterations = std::clamp(position, 1, 100);
}

bool PhysicsWorld::SleepEnabled() const {
    return m_impl->world.GetAllowSleeping();
}

void PhysicsWorld::SetSleepEnabled(bool on) {
    m_impl->world.SetAllowSleeping(on);  // wakes every body when turned off
}

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is refused too; a zero dt would divide by zero in
    // ApplyMoves.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Impl& w = *m_impl;
    w.Flush();
    w.ApplyMoves(dt);
    w.ApplyEffectors(dt);
    ++m_steps;
    // Must come before the solver runs, as pairs that begin are stamped with this number. A
    // trigger pair begun in step 7 gets its first stay in step 8.
    w.dispatcher.SetStep(m_steps);
    w.world.Step(dt, m_velocityIterations, m_positionIterations);
    // Before WriteBack, so that the objects receive the exact targets.
    w.FinishMoves();
    w.WriteBack();
    // Last, when the world is unlocked and the transforms are current, so handlers see the result
    // of this step and may change things.
    w.dispatcher.Dispatch();
}

// Does the whole flush, pending colliders, masses and joints included, not just the transform
// walk.
void PhysicsWorld::SyncTransforms() {
    m_impl->Flush();
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vec2 point, uint32_t layerMask) {
    std::vector<Collider*> out;
    if (!IsFinite(point)) return out;
    m_impl->Flush();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        uint32_t mask;
        std::vector<Collider*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = ColliderOf(f);
            // The box query only finds candidates by their bounds; TestPoint decides. Triggers are
            // reported as well.
            if (c && (LayerBit(c->GetNode()) & mask) && f->TestPoint(p)) out->push_back(c);
            return true;
        }
    } q;
    q.p = ToB2(point);
    q.mask = layerMask;
    q.out = &out;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2(0.001f, 0.001f);
    box.upperBound = q.p + b2Vec2(0.001f, 0.001f);
    m_impl->world.QueryAABB(&q, box);
    // A collider with several shapes under the point is reported once for each. Sorting by id puts
    // those repeats side by side, as unique needs, and makes the order independent of Box2D's
    // tree.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

RayHit PhysicsWorld::CastRay(Vec2 origin, Vec2 direction, float maxDistance, bool hitTriggers,
                                 uint32_t layerMask) {
    RayHit hit;
    Vec2 d = direction.Normalized();
    // Bad input gives an empty hit. The negated test also turns away a NaN distance, while an
    // infinite one passes and is capped below.
    if (!IsFinite(origin) || !IsFinite(d) || d.LengthSquared() == 0 || !(maxDistance > 0)) return hit;
    // Box2D casts segments; a very long one stands in for an endless ray.
    float length = std::min(maxDistance, 1.0e5f);
    m_impl->Flush();
    struct Cast : b2RayCastCallback {
        bool triggers;
        uint32_t mask;
        RayHit* hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            Collider* c = ColliderOf(f);
            // Returning -1 tells Box2D to ignore this fixture and carry on with the ray
            // unshortened.
            if (!c || (!triggers && f->IsSensor()) || !(LayerBit(c->GetNode()) & mask)) return -1;
            if (!hit->collider || fraction < hit->fraction) {
                hit->collider = c;
                hit->point = FromB2(point);
                hit->normal = FromB2(normal);
                hit->fraction = fraction;
            }
            // Cuts the ray off at this hit, so that later reports can only be nearer. Box2D
            // reports fixtures in no particular order.
            return fraction;
        }
    } cast;
    cast.triggers = hitTriggers;
    cast.mask = layerMask;
    cast.hit = &hit;
    m_impl->world.RayCast(&cast, ToB2(origin), ToB2(origin + d * length));
    // The fraction is of the capped length: 0.25 of a 10 unit ray is 2.5 units.
    if (hit.collider) hit.distance = hit.fraction * length;
    return hit;
}

// Counts the anchor body too, so an empty world gives 1.
size_t PhysicsWorld::BodyCount() const {
    return static_cast<size_t>(m_impl->world.GetBodyCount());
}

// Swaps in a new Impl, but only when nothing is registered in the old one; otherwise it changes
// nothing and returns false. Gravity and the sleep setting are carried over, while the step count
// and iterations live outside the Impl and stay as they are.
bool PhysicsWorld::StartAfresh() {
    Impl& w = *m_impl;
    // Queued handles whose collider is already gone do not count as pending.
    bool pending = std::any_of(w.pendingColliders.begin(), w.pendingColliders.end(),
                               [](const Handle<Collider>& c) { return static_cast<bool>(c.Get()); });
    if (w.world.GetBodyCount() != 1 || w.world.GetJointCount() != 0 || pending || !w.bodies.empty() ||
        !w.colliders.empty() || !w.looseColliders.empty() || !w.joints.empty() || !w.movers.empty() ||
        !w.massDirty.empty() || !w.areaEffectors.empty() || !w.surfaceEffectors.empty() || !w.waters.empty())
        return false;
    const b2Vec2 gravity = w.world.GetGravity();
    const bool sleep = w.world.GetAllowSleeping();
    // Taken out before the reset, after which w refers to a destroyed object.
    Engine& engine = w.engine;
    m_impl.reset();
    m_impl = std::make_unique<Impl>(engine);
    m_impl->world.SetGravity(gravity);
    m_impl->world.SetAllowSleeping(sleep);
    return true;
}

}  // namespace ww
