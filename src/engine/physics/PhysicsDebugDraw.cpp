/*
 * Turns the live physics state into debug lines: collider fixtures first, then connected joints,
 * then touching contacts. Poses are read from the Box2D bodies rather than the scene transforms,
 * so the picture shows what the solver works with. The returned counts cover what was queued, not
 * everything that exists.
 */
#include "PhysicsDebugDraw.h"

#include "PhysicsInternal.h"
#include "engine/DebugDraw.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace ww {

namespace {

const Color kStatic{0.45f, 0.85f, 0.45f, 1};
const Color kKinematic{0.45f, 0.55f, 0.95f, 1};
const Color kDynamic{0.95f, 0.55f, 0.6f, 1};
const Color kAsleep{0.6f, 0.6f, 0.6f, 1};
const Color kTrigger{1, 0.85f, 0.2f, 1};
const Color kJoint{0.3f, 0.85f, 0.9f, 1};
const Color kContact{0.95f, 0.15f, 0.1f, 1};

// Later tests override earlier ones: a sensor is yellow whatever its body type, and a disabled
// body fades any colour through alpha alone.
Color ShapeColor(const b2Fixture* f) {
    const b2Body* b = f->GetBody();
    Color c = b->GetType() == b2_staticBody      ? kStatic
              : b->GetType() == b2_kinematicBody ? kKinematic
              : b->IsAwake()                     ? kDynamic
                                                 : kAsleep;
    if (f->IsSensor()) c = kTrigger;
    if (!b->IsEnabled()) c.a = 0.35f;
    return c;
}

// Returns 1 for a drawn shape and 0 for a kind it has no outline for, so the caller can add the
// results up.
int DrawFixture(b2Fixture* f, DebugDraw& draw) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    Color c = ShapeColor(f);
    const b2Shape* s = f->GetShape();
    switch (s->GetType()) {
        case b2Shape::e_circle: {
            auto* circle = static_cast<const b2CircleShape*>(s);
            Vec2 centre = FromB2(b2Mul(xf, circle->m_p));
            draw.Circle(centre, circle->m_radius, c);
            // A spoke shows how the circle turns.
            draw.Line(centre, centre + FromB2(b2Mul(xf.q, b2Vec2(circle->m_radius, 0))), c);
            break;
        }
        case b2Shape::e_polygon: {
            auto* poly = static_cast<const b2PolygonShape*>(s);
            Vec2 pts[b2_maxPolygonVertices];
            for (int i = 0; i < poly->m_count; ++i)
                pts[i] = FromB2(b2Mul(xf, poly->m_vertices[i]));
            Color fill = c;
            // Scaling the alpha keeps disabled bodies fainter here too: 1 becomes 0.2, and 0.35
            // becomes 0.07.
            fill.a *= 0.2f;
            draw.SolidPolygon(pts, static_cast<size_t>(poly->m_count), fill);
            draw.Polygon(pts, static_cast<size_t>(poly->m_count), c);
            break;
        }
        case b2Shape::e_chain: {
            auto* chain = static_cast<const b2ChainShape*>(s);
            // A chain of 5 vertices has 4 segments. Box2D stores a loop with its first vertex
            // repeated at the end, so loops close without a special case.
            for (int i = 0; i + 1 < chain->m_count; ++i)
                draw.Line(FromB2(b2Mul(xf, chain->m_vertices[i])),
                          FromB2(b2Mul(xf, chain->m_vertices[i + 1])), c);
            break;
        }
        default:
            return 0;
    }
    return 1;
}

}  // namespace

physics_debug::Counts DrawPhysicsDebug(PhysicsWorld::Impl& w, DebugDraw& draw) {
    physics_debug::Counts n;
    for (Collider* c : w.colliders)
        for (b2Fixture* f : c->Fixtures())
            n.shapes += DrawFixture(f, draw);
    for (Joint* j : w.joints) {
        if (!j->IsConnected()) continue;
        Vec2 a = j->ConnectedWorldAnchor(), b = j->WorldAnchor();
        RigidBody* own = j->AttachedBody();
        RigidBody* other = j->OtherBody();
        // A joint to the world has no other body, so it gets no line from a centre to its far
        // anchor.
        if (other && other->B2Body())
            draw.Line(FromB2(other->B2Body()->GetWorldCenter()), a, kJoint);
        if (own && own->B2Body()) draw.Line(FromB2(own->B2Body()->GetWorldCenter()), b, kJoint);
        draw.Line(a, b, kJoint);
        draw.Point(b, 5, kJoint);
        ++n.joints;
    }
    for (b2Contact* k = w.world.GetContactList(); k; k = k->GetNext()) {
        // Box2D lists a contact as soon as two bounding boxes overlap, so pairs not yet touching
        // are skipped.
        if (!k->IsTouching() || k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor()) continue;
        b2WorldManifold wm;
        k->GetWorldManifold(&wm);
        // The world manifold has room for two points, but only the first pointCount are filled in.
        for (int i = 0; i < k->GetManifold()->pointCount; ++i) {
            draw.Point(FromB2(wm.points[i]), 6, kContact);
            ++n.contacts;
        }
    }
    return n;
}

}  // namespace ww
