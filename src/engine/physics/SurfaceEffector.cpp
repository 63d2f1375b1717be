/*
 * Drives dynamic bodies along the surface of the node's solid colliders, like a conveyor belt.
 * While enabled it is listed with the physics world, and Apply gives each touching body one
 * impulse towards the target speed.
 */
#include "engine/physics/SurfaceEffector.h"

#include <algorithm>

#include "EffectorContacts.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

void SurfaceEffector::Reflect(Reflector& r) {
    r.Field("speed", speed);
    r.Field("speedVariation", speedVariation);
    r.Field("forceScale", forceScale);
    r.Field("useFriction", useFriction);
    r.Field("useBounce", useBounce);
}

void SurfaceEffector::OnEnable() {
    GetEngine().GetPhysics().Internal().surfaceEffectors.push_back(this);
}

void SurfaceEffector::OnDisable() {
    PhysicsWorld::Impl::Erase(GetEngine().GetPhysics().Internal().surfaceEffectors, this);
}

void SurfaceEffector::Apply(PhysicsWorld::Impl& w, float) {
    if (!std::isfinite(speed) || !std::isfinite(speedVariation) || !std::isfinite(forceScale)) return;
    float share = std::clamp(forceScale, 0.0f, 1.0f);
    Random& random = w.engine.GetPhysics().GetRandom();
    // Shared by the belts, so a body resting on two of them, or touching with several fixtures, is
    // pushed once.
    std::vector<b2Body*> done;
    ForEachEffectorCollider(GetNode(), [&](Collider& belt) {
        if (belt.IsTrigger()) return;
        ForEachDynamicTouch(belt, [&](b2Contact* contact, bool ownIsA, b2Fixture* other) {
            b2Body* body = other->GetBody();
            if (std::find(done.begin(), done.end(), body) != done.end()) return;
            done.push_back(body);
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            // Normal from the belt to the body; the surface runs clockwise round the belt.
            b2Vec2 n = ownIsA ? wm.normal : -wm.normal;
            // On top of the belt n is (0, 1) and the tangent (1, 0), so a positive speed carries
            // bodies to the right.
            b2Vec2 tangent(n.y, -n.x);
            float target = speed;
            if (speedVariation != 0)
                target += random.Range(-std::fabs(speedVariation), std::fabs(speedVariation));
            b2Vec2 beltVelocity =
                belt.Fixtures().front()->GetBody()->GetLinearVelocityFromWorldPoint(wm.points[0]);
            // Measured against the belt's own motion, so a moving platform carries its load along.
            float current = b2Dot(body->GetLinearVelocity() - beltVelocity, tangent);
            // With target 3, current 1 and share 0.5 the speed changes by 1, and a body of mass 2
            // gets an impulse of 2.
            float change = (target - current) * share;
            body->ApplyLinearImpulseToCenter(body->GetMass() * change * tangent, true);
        });
    });
}

}  // namespace ww
