/*
 * Pushes and damps the dynamic bodies that touch the trigger colliders of its object. While
 * enabled, the component sits in the physics world's effector list, and Apply does the work for
 * one time step: it works out a direction, visits the touching fixtures and applies the force once
 * per target. The list keeps a plain pointer, so OnDisable has to take it out again.
 */
#include "engine/physics/AreaEffector.h"

#include <algorithm>

#include "EffectorContacts.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

void AreaEffector::Reflect(Reflector& r) {
    r.Field("forceAngle", forceAngle);
    r.Field("useGlobalAngle", useGlobalAngle);
    r.Field("forceMagnitude", forceMagnitude);
    r.Field("forceVariation", forceVariation);
    r.Field("drag", drag);
    r.Field("angularDamping", angularDamping, 0.0f, 1000.0f);
    r.Enum("forceTarget", forceTarget, {"RigidBody", "Collider"});
}

void AreaEffector::OnEnable() {
    GetEngine().GetPhysics().Internal().areaEffectors.push_back(this);
}

void AreaEffector::OnDisable() {
    PhysicsWorld::Impl::Erase(GetEngine().GetPhysics().Internal().areaEffectors, this);
}

// Returns a unit vector. With forceAngle 30 on an object turned by 60 degrees, the local setting
// gives 90 degrees, about (0, 1); the global setting ignores the object's rotation.
Vec2 AreaEffector::ForceDirection() const {
    float angle = forceAngle;
    if (!useGlobalAngle) angle += GetTransform().Rotation().ZAngle();
    angle *= kDeg2Rad;
    return {std::cos(angle), std::sin(angle)};
}

void AreaEffector::Apply(PhysicsWorld::Impl& w, float dt) {
    if (!std::isfinite(forceMagnitude) || !std::isfinite(forceVariation)) return;
    Vec2 dir = ForceDirection();
    Random& random = w.engine.GetPhysics().GetRandom();
    // One push per body (or per collider, when aimed at colliders) however many shapes overlap.
    std::vector<const void*> done;
    ForEachEffectorCollider(GetNode(), [&](Collider& area) {
        if (!area.IsTrigger()) return;
        ForEachDynamicTouch(area, [&](b2Contact*, bool, b2Fixture* other) {
            b2Body* body = other->GetBody();
            // The key decides what counts as one target: a body with three overlapping colliders
            // is pushed once in RigidBody mode and three times in Collider mode.
            const void* key = forceTarget == EffectorTarget::RigidBody
                                  ? static_cast<const void*>(body)
                                  : static_cast<const void*>(ColliderOf(other));
            if (std::find(done.begin(), done.end(), key) != done.end()) return;
            done.push_back(key);
            float magnitude = forceMagnitude;
            // Drawn anew for each target: magnitude 10 with variation 3 gives a value between 7
            // and 13. The absolute value keeps the range in order for a negative variation.
            if (forceVariation != 0)
                magnitude += random.Range(-std::fabs(forceVariation), std::fabs(forceVariation));
            b2Vec2 force = ToB2(dir * magnitude);
            // A force applied at the collider's centre can also turn the body, while one at the
            // centre of mass only moves it.
            if (forceTarget == EffectorTarget::Collider)
                body->ApplyForce(force, ToB2(ColliderOf(other)->ShapeBounds().Center()), true);
            else
                body->ApplyForceToCenter(force, true);
            Damp(body, drag, angularDamping, dt);
        });
    });
}

}  // namespace ww
