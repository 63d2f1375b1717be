/*
 * Turns a collider component into Box2D fixtures and keeps them in step with its object. Enabling
 * only queues the collider; Resolve later finds the nearest rigid body on the object or above it,
 * and Attach joins that body or creates a static one when there is none. BuildFixtures takes the
 * pieces from BuildParts, moves them into the body's frame, drops unusable ones, and then reshapes
 * the existing fixtures or makes new ones. Setters write to live fixtures directly or mark the
 * shape dirty and queue the collider again. Release undoes Attach, and must run before the
 * collider leaves the world.
 */
#include "engine/physics/Collider.h"

#include <string>

#include "PhysicsInternal.h"
#include "PolygonTools.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace ww {

namespace {

// For a kind with value 1 and 4 vertices the code is 1048576 + 4 = 1048580. Codes stay distinct as
// long as a piece has fewer vertices than the stride.
constexpr int kKindStride = 1 << 20;  // layout code: kind * stride + vertex count

PhysicsWorld::Impl& WorldOf(const Component& c) {
    return c.GetEngine().GetPhysics().Internal();
}

// Counter-clockwise for positive angles: (1, 0) turned by a quarter turn becomes (0, 1).
Vec2 Rotate(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Folds the addresses of the ancestors, nearest first, into one number; an object without a parent
// gives 0. NeedsRebuild compares it with the stored key to notice a new parent anywhere up the
// chain without keeping the chain itself.
size_t AncestorKey(const Node* go) {
    size_t key = 0;
    for (const Node* g = go->Parent(); g; g = g->Parent())
        key = key * 1000003u ^ reinterpret_cast<uintptr_t>(g);
    return key;
}

// A part made ready for Box2D: welded, counter-clockwise, within its vertex limit.
struct ReadyPart {
    Collider::Part::Kind kind;
    std::vector<Vec2> points;
    Vec2 center;
    float radius = 0;
    int Code() const { return static_cast<int>(kind) * kKindStride + static_cast<int>(points.size()); }
};

// Box2D keeps groups in 16 bits.
int ClampGroup(int group) {
    return std::clamp(group, -32768, 32767);
}

struct MaterialFields {
    float friction = 0.4f;
    float bounciness = 0;
    void Reflect(Reflector& r) {
        r.Field("friction", friction, 0.0f, 100.0f);
        r.Field("bounciness", bounciness, 0.0f, 1.0f);
    }
};

}  // namespace

Collider::~Collider() = default;

void Collider::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger);
    r.Field("effectorShape", effectorShape);
    r.Field("offset", offset);
    r.Field("density", density, 0.0f, 10000.0f);
    r.Field("collisionGroup", collisionGroup);
    // The numbers pass through a temporary, and reading creates a new material. Writing into the
    // current one would change other colliders that share it.
    MaterialFields m{Friction(), Bounciness()};
    if (r.BeginStruct("material")) {
        m.Reflect(r);
        r.EndStruct();
        if (r.IsReading()) m_material = std::make_shared<PhysicsMaterial>(m.friction, m.bounciness);
    }
    if (r.IsReading()) {
        m_layout.clear();  // the trigger flag may have changed: build the fixtures anew
        MarkShapeDirty();
    }
}

void Collider::OnEnable() {
    PhysicsWorld::Impl& w = WorldOf(*this);
    w.AddCollider(this);
    m_transform = &GetTransform();
    m_inWorld = true;
    w.QueueCollider(this);
}

// Release needs the body and world links that Attach set up, so it comes before the collider is
// taken off the world's list.
void Collider::OnDisable() {
    PhysicsWorld::Impl& w = WorldOf(*this);
    Release(w);
    m_inWorld = false;
    w.RemoveCollider(this);
}

void Collider::SetTrigger(bool on) {
    if (isTrigger == on) return;
    isTrigger = on;
    // The sensor flag is not part of the layout code, so an unchanged shape would merely be
    // reshaped and keep the old flag. An empty layout forces new fixtures.
    m_layout.clear();
    MarkShapeDirty();
}

void Collider::SetOffset(Vec2 o) {
    offset = o;
    MarkShapeDirty();
}

// Live fixtures are updated in place. A negative value stays in the field, but Box2D gets 0.
// Without a body only the field changes, and BuildFixtures reads it later.
void Collider::SetDensity(float d) {
    density = d;
    if (!m_body) return;
    for (b2Fixture* f : m_fixtures)
        f->SetDensity(std::max(density, 0.0f));
    if (m_rigidBody) WorldOf(*this).MassChanged(m_rigidBody);
}

void Collider::SetCollisionGroup(int group) {
    // A group of 40000 becomes 32767; without the clamp the cast to int16 below would change its
    // value.
    collisionGroup = ClampGroup(group);
    if (!m_body) return;
    for (b2Fixture* f : m_fixtures) {
        b2Filter filter = f->GetFilterData();
        filter.groupIndex = static_cast<int16>(collisionGroup);
        f->SetFilterData(filter);  // Box2D re-checks the pairs of this fixture in the next step
    }
    m_body->SetAwake(true);
}

void Collider::SetSharedMaterial(SharedMaterial material) {
    // Null selects the default material, so m_material is not left empty here.
    m_material = material ? std::move(material) : PhysicsMaterial::Default();
    ApplyMaterial();
}

void Collider::ApplyMaterial() {
    if (!m_body) return;
    for (b2Fixture* f : m_fixtures) {
        f->SetFriction(Friction());
        f->SetRestitution(Bounciness());
    }
    // Contacts mix the two surfaces when they begin; touching ones are mixed again now.
    for (b2ContactEdge* e = m_body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // The body's contact list also covers its other colliders, so only contacts with a fixture
        // of this one are mixed again.
        if (ColliderOf(c->GetFixtureA()) == this || ColliderOf(c->GetFixtureB()) == this) {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

// Outside the world only the flag is set; enabling the collider queues it anyway.
void Collider::MarkShapeDirty() {
    m_shapeDirty = true;
    if (m_inWorld && GetNode() && GetNode()->GetEngine()) WorldOf(*this).QueueCollider(this);
}

// Reports the first problem only, as a shape that is rebuilt often would otherwise repeat the same
// message.
void Collider::ReportShapeError(const char* what) const {
    if (m_reported) return;
    m_reported = true;
    ReportProblem(*this, LogLevel::Error, what);
}

RigidBody* Collider::AttachedBody() const {
    // A collider waiting to be attached answers for where it is about to be.
    if (m_queued) WorldOf(*this).ResolvePending();
    return m_rigidBody;
}

// The search starts at the collider's own object. A RigidBody that has no Box2D body at the moment
// is passed over, and the search goes on upwards.
RigidBody* Collider::FindBody() const {
    for (Node* g = GetNode(); g; g = g->Parent()) {
        auto* rb = g->Get<RigidBody>();
        if (rb && rb->m_body) return rb;
    }
    return nullptr;
}

// With no body yet, or a different one than before, the collider is released and attached afresh.
// With the same body, the fixtures are rebuilt only if the shape is dirty.
void Collider::Resolve(PhysicsWorld::Impl& w) {
    if (!m_inWorld) return;
    RigidBody* rb = FindBody();
    if (!m_body || rb != m_rigidBody) {
        Release(w);
        Attach(w, rb);
        return;
    }
    if (m_shapeDirty) BuildFixtures(w);
}

void Collider::Attach(PhysicsWorld::Impl& w, RigidBody* rb) {
    m_rigidBody = rb;
    if (rb) {
        m_body = rb->m_body;
        rb->m_colliders.push_back(this);
    } else {
        const Transform& t = GetTransform();
        Vec3 p = t.Position();
        Quat q = t.Rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        // A position or angle that is not finite is replaced by zero before it reaches Box2D,
        // whose body creation asserts on such values.
        def.position = IsFinite(p.XY()) ? ToB2(p.XY()) : b2Vec2(0, 0);
        def.angle = q.ZAngle() * kDeg2Rad;
        if (!std::isfinite(def.angle)) def.angle = 0;
        m_ownBody = m_body = w.world.CreateBody(&def);
        // Records the pose the static body was created with, as the reference for later transform
        // changes.
        m_syncedPosition = p;
        m_syncedRotation = q;
    }
    m_changesSeen = GetTransform().ChangeCount();
    m_chainKey = AncestorKey(GetNode());
    // Loose means that the collider can move on its own: it has no rigid body, or it sits on an
    // object below the body's. One on the body's own object moves with it and is not listed.
    m_loose = !rb || rb->GetNode() != GetNode();
    if (m_loose) w.looseColliders.push_back(this);
    m_layout.clear();
    BuildFixtures(w);
    if (rb) w.MassChanged(rb);
}

// Works from the inside out: fixtures, then the static body if this collider owns it, then the
// rigid body's list, and the pointers last, because the earlier steps still need them.
void Collider::Release(PhysicsWorld::Impl& w) {
    if (m_body) {
        // Destroying a fixture ends its touching contacts, which the dispatcher records.
        for (b2Fixture* f : m_fixtures)
            m_body->DestroyFixture(f);
        if (m_ownBody) w.world.DestroyBody(m_ownBody);
    }
    if (m_rigidBody) {
        PhysicsWorld::Impl::Erase(m_rigidBody->m_colliders, this);
        w.MassChanged(m_rigidBody);
    }
    DropFixtures(w);
}

// Forgets the pointers without any call into Box2D, so the fixtures have to be destroyed
// separately, as Release does beforehand.
void Collider::DropFixtures(PhysicsWorld::Impl& w) {
    if (m_loose) PhysicsWorld::Impl::Erase(w.looseColliders, this);
    m_loose = false;
    m_fixtures.clear();
    m_layout.clear();
    m_rigidBody = nullptr;
    m_body = m_ownBody = nullptr;
}

// Compares the object with what the fixtures were built from: scale first, then the parent chain,
// then the pose relative to the body. A collider on the body's own object needs only the scale
// test.
bool Collider::NeedsRebuild() {
    if (!m_body) return false;
    Node* go = GetNode();
    const Transform& t = GetTransform();
    if (t.WorldScale() != m_builtScale) {
        m_shapeDirty = true;
        return true;
    }
    bool below = m_rigidBody && m_rigidBody->GetNode() != go;
    if (!below && m_rigidBody) return false;
    // Standalone colliders and those below their body may have been moved to another parent.
    if (AncestorKey(go) != m_chainKey) return true;
    if (!below) return false;
    const Transform& bt = m_rigidBody->GetTransform();
    float ba = bt.Rotation().ZAngle() * kDeg2Rad;
    // The offset as seen from the body: with the body at (2, 0) turned by 90 degrees and the
    // collider at (2, 3), the difference (0, 3) becomes (3, 0).
    Vec2 rel = Rotate((t.Position() - bt.Position()).XY(), -ba);
    float angle = t.Rotation().ZAngle() * kDeg2Rad - ba;
    // The tolerances, 1e-5 in length (the limit is squared) and 0.001 degrees, keep rounding noise
    // from causing a rebuild. Wrapping makes angles a full turn apart count as equal.
    if ((rel - m_builtOffset).LengthSquared() > 1e-10f ||
        std::fabs(WrapDegrees((angle - m_builtAngle) * kRad2Deg)) > 1e-3f) {
        m_shapeDirty = true;
        return true;
    }
    return false;
}

// The dirty flag is cleared first, even when there is no body to build on; Attach calls this again
// once there is one. The scale goes into BuildParts, so only rotation and offset are left to apply
// to the pieces.
void Collider::BuildFixtures(PhysicsWorld::Impl& w) {
    m_shapeDirty = false;
    if (!m_body) return;
    const Transform& t = GetTransform();
    Vec3 s = t.WorldScale();
    m_builtScale = s;
    std::vector<Part> parts;
    BuildParts({s.x, s.y}, parts);
    // A flattened object (scaled to nothing in an animation) has no shape for a while; no error for that.
    bool flat = std::fabs(s.x) < 1e-6f || std::fabs(s.y) < 1e-6f;

    // Pose of the collider's object in the body's frame.
    Vec2 off;
    // Offset and angle stay zero when the collider sits on the body's own object or has its own
    // static body, as the two frames are then the same.
    float angle = 0;
    if (m_rigidBody && m_rigidBody->GetNode() != GetNode()) {
        const Transform& bt = m_rigidBody->GetTransform();
        float ba = bt.Rotation().ZAngle() * kDeg2Rad;
        off = Rotate((t.Position() - bt.Position()).XY(), -ba);
        angle = t.Rotation().ZAngle() * kDeg2Rad - ba;
    }
    m_builtOffset = off;
    m_builtAngle = angle;

    const float weld = 0.5f * b2_linearSlop;
    std::vector<ReadyPart> ready;
    for (Part& p : parts) {
        ReadyPart r{p.kind, {}, off + Rotate(p.center, angle), p.radius};
        for (Vec2 v : p.points)
            r.points.push_back(off + Rotate(v, angle));
        if (p.kind == Part::Kind::Circle) {
            // Written as !(radius > 0) so that NaN is rejected along with zero and negative
            // values.
            if (!(r.radius > 0) || !std::isfinite(r.radius) || !IsFinite(r.center)) {
                if (!flat) ReportShapeError("circle radius must be above 0; the shape is left out");
                continue;
            }
        } else if (p.kind == Part::Kind::Polygon) {
            polygon::Weld(r.points, weld, true);
            r.points = polygon::ConvexHull(r.points);
            // Checked before Box2D sees the points, since its polygon setup asserts on fewer than
            // 3 vertices or more than the maximum.
            if (r.points.size() < 3 || polygon::SignedArea2(r.points) < 2 * b2_linearSlop * b2_linearSlop ||
                r.points.size() > b2_maxPolygonVertices) {
                if (!flat)
                    ReportShapeError("a polygon piece is too small or has too many corners; it is left out");
                continue;
            }
        } else {
            // Box2D asserts that neighbouring chain vertices lie further apart than the slop; the
            // extra one percent keeps the remaining points clear of that limit.
            polygon::Weld(r.points, b2_linearSlop * 1.01f, false);
            if (r.points.size() < 2) {
                if (!flat)
                    ReportShapeError("an edge needs two points further apart than 0.005; it is left out");
                continue;
            }
        }
        ready.push_back(std::move(r));
    }

    std::vector<int> layout;
    for (auto& r : ready)
        layout.push_back(r.Code());
    // The layouts match when the pieces have the same kinds and vertex counts in the same order. A
    // box that grows from 2x1 to 3x1 keeps its 4 corners and is reshaped; a polygon that goes from
    // 4 to 5 corners gets new fixtures. Equal counts matter for chains, because Box2D gives a
    // chain fixture one broad-phase proxy per edge when it is created.
    if (!m_fixtures.empty() && layout == m_layout) {
        // Same kinds of pieces as before: reshape them where they are, keeping their contacts.
        for (size_t i = 0; i < ready.size(); ++i) {
            b2Shape* shape = m_fixtures[i]->GetShape();
            const ReadyPart& r = ready[i];
            if (r.kind == Part::Kind::Circle) {
                auto* c = static_cast<b2CircleShape*>(shape);
                c->m_p = ToB2(r.center);
                c->m_radius = r.radius;
            } else if (r.kind == Part::Kind::Polygon) {
                std::vector<b2Vec2> v;
                for (Vec2 p : r.points)
                    v.push_back(ToB2(p));
                static_cast<b2PolygonShape*>(shape)->Set(v.data(), static_cast<int>(v.size()));
            } else {
                auto* chain = static_cast<b2ChainShape*>(shape);
                std::vector<b2Vec2> v;
                for (Vec2 p : r.points)
                    v.push_back(ToB2(p));
                // CreateChain expects an empty shape, so the old vertices have to be freed first.
                chain->Clear();
                chain->CreateChain(v.data(), static_cast<int>(v.size()), v.front(), v.back());
            }
        }
        // Box2D does not notice edits made directly to a shape, so the mass is worked out again by
        // hand.
        if (m_body->GetType() == b2_dynamicBody) m_body->ResetMassData();
        // Re-placing the body refreshes the broad-phase boxes of the reshaped fixtures.
        m_body->SetTransform(m_body->GetPosition(), m_body->GetAngle());
        m_body->SetAwake(true);
        if (m_rigidBody) w.MassChanged(m_rigidBody);
        return;
    }

    for (b2Fixture* f : m_fixtures)
        m_body->DestroyFixture(f);
    m_fixtures.clear();
    b2FixtureDef fd;
    // A negative density counts as 0, and one that is not finite as 1.
    fd.density = std::isfinite(density) ? std::max(density, 0.0f) : 1.0f;
    fd.friction = Friction();
    fd.restitution = Bounciness();
    fd.isSensor = isTrigger;
    collisionGroup = ClampGroup(collisionGroup);
    fd.filter.groupIndex = static_cast<int16>(collisionGroup);
    // The way back from a fixture to its collider, for example when a contact is handled. It must
    // not outlive this object, which is why Release destroys the fixtures.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // The shapes may live on the stack, because CreateFixture clones the one it is given.
    for (const ReadyPart& r : ready) {
        b2CircleShape circle;
        b2PolygonShape poly;
        b2ChainShape chain;
        std::vector<b2Vec2> v;
        for (Vec2 p : r.points)
            v.push_back(ToB2(p));
        if (r.kind == Part::Kind::Circle) {
            circle.m_p = ToB2(r.center);
            circle.m_radius = r.radius;
            fd.shape = &circle;
        } else if (r.kind == Part::Kind::Polygon) {
            poly.Set(v.data(), static_cast<int>(v.size()));
            fd.shape = &poly;
        } else {
            // Ghost ends equal to the end points: the line simply stops there.
            chain.CreateChain(v.data(), static_cast<int>(v.size()), v.front(), v.back());
            fd.shape = &chain;
        }
        m_fixtures.push_back(m_body->CreateFixture(&fd));
    }
    m_layout = std::move(layout);
    if (m_rigidBody) w.MassChanged(m_rigidBody);
}

bool Collider::OverlapPoint(Vec2 worldPoint) {
    if (!m_inWorld) return false;
    // Brings pending transform changes into the physics world first, so the answer fits where the
    // object is now and not where the last step left it.
    GetEngine().GetPhysics().SyncTransforms();
    for (b2Fixture* f : m_fixtures)
        if (f->TestPoint(ToB2(worldPoint))) return true;
    return false;
}

Rect Collider::Bounds() {
    if (!m_inWorld) return {};
    GetEngine().GetPhysics().SyncTransforms();
    return ShapeBounds();
}

// Reads the body as it stands, without the sync that Bounds does, which suits callers such as
// AreaEffector::Apply. A circle of radius 0.5 at (2, 1) gives x 1.5, y 0.5 and a size of 1 by 1.
// Without fixtures the result is an empty rectangle.
Rect Collider::ShapeBounds() const {
    if (!m_body || m_fixtures.empty()) return {};
    const b2Transform& xf = m_body->GetTransform();
    // Starts inverted, so the first point added sets all four limits.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](b2Vec2 p, float r) {
        x0 = std::min(x0, p.x - r);
        y0 = std::min(y0, p.y - r);
        x1 = std::max(x1, p.x + r);
        y1 = std::max(y1, p.y + r);
    };
    // From the vertices rather than Box2D's boxes, which carry a skin margin.
    for (b2Fixture* f : m_fixtures) {
        const b2Shape* s = f->GetShape();
        switch (s->GetType()) {
            case b2Shape::e_circle: {
                auto* c = static_cast<const b2CircleShape*>(s);
                add(b2Mul(xf, c->m_p), c->m_radius);
                break;
            }
            case b2Shape::e_polygon: {
                auto* p = static_cast<const b2PolygonShape*>(s);
                for (int i = 0; i < p->m_count; ++i)
                    add(b2Mul(xf, p->m_vertices[i]), 0);
                break;
            }
            case b2Shape::e_chain: {
                auto* c = static_cast<const b2ChainShape*>(s);
                for (int i = 0; i < c->m_count; ++i)
                    add(b2Mul(xf, c->m_vertices[i]), 0);
                break;
            }
            default:
                break;
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 Collider::WorldCenter() {
    // Called before the fixtures are tested, since its sync may still create them. A collider
    // without fixtures answers with its object's position.
    Rect b = Bounds();
    return m_fixtures.empty() ? GetTransform().Position().XY() : b.Center();
}

}  // namespace ww
