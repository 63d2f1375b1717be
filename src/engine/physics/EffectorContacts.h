// Walks the touching contacts of a collider with dynamic bodies, as effectors and water need each step.
#pragma once

#include "PhysicsInternal.h"
#include "engine/Node.h"
#include "engine/physics/Collider.h"

namespace ww {

// Calls fn(contact, ownFixtureIsA, otherFixture) once per touching contact of one of c's fixtures with a
// solid (non-trigger) fixture of a dynamic body.
template <class F>
void ForEachDynamicTouch(const Collider& c, F&& fn) {
    if (c.Fixtures().empty()) return;
    b2Body* body = c.Fixtures().front()->GetBody();
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* k = e->contact;
        if (!k->IsTouching() || !k->IsEnabled()) continue;
        b2Fixture* fa = k->GetFixtureA();
        b2Fixture* fb = k->GetFixtureB();
        bool ownIsA = ColliderOf(fa) == &c;
        if (!ownIsA && ColliderOf(fb) != &c) continue;
        b2Fixture* other = ownIsA ? fb : fa;
        if (other->IsSensor() || other->GetBody()->GetType() != b2_dynamicBody) continue;
        fn(k, ownIsA, other);
    }
}

// Calls fn(collider) for each enabled collider on the object marked effectorShape.
template <class F>
void ForEachEffectorCollider(Node* go, F&& fn) {
    for (size_t i = 0; i < go->ComponentCount(); ++i) {
        auto* c = dynamic_cast<Collider*>(go->ComponentAt(i));
        if (c && c->EffectorShape() && c->IsLive()) fn(*c);
    }
}

// Velocity damping as the solver does it: stable for any drag and step.
inline void Damp(b2Body* b, float linear, float angular, float dt) {
    if (linear > 0) b->SetLinearVelocity((1.0f / (1.0f + dt * linear)) * b->GetLinearVelocity());
    if (angular > 0) b->SetAngularVelocity(b->GetAngularVelocity() / (1.0f + dt * angular));
}

}  // namespace ww
