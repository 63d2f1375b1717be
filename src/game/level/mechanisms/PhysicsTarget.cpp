/*
 * Applies a target's designer physics values to its whole node subtree and gives a tap-removable
 * target its visible mark. Creation pushes the material and gravity values; each later enabling
 * just makes sure the mark exists.
 */
#include "level/mechanisms/PhysicsTarget.h"

#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "level/mechanisms/RemovableMark.h"

namespace ww {

void PhysicsMat::Reflect(Reflector& r) {
    r.Field("friction", friction, 0.0f, 100.0f);
    r.Field("bounciness", bounciness, 0.0f, 1.0f);
}

void PhysicsTarget::Reflect(Reflector& r) {
    TargetBase::Reflect(r);
    r.Field("useGravityScale", useGravityScale);
    r.Field("gravityScale", gravityScale);
    r.Struct("pmat", pmat);
}

// A subclass that overrides this without calling it must call SetPhysicsData itself, as Ragdoll
// does.
void PhysicsTarget::OnCreate() { SetPhysicsData(pmat); }

// Safe to repeat, since EnsureOn returns an existing mark instead of adding a second.
void PhysicsTarget::OnEnable() {
    if (Node* node = GetNode()) RemovableMark::EnsureOn(*node);
}

void PhysicsTarget::SetPhysicsData(const PhysicsMat& dt) {
    Node* node = GetNode();
    if (!node) return;
    std::vector<Collider*> colliders;
    node->FindAllInSubtree(colliders);
    for (Collider* c : colliders)
        if (c->Enabled()) c->SetSharedMaterial(std::make_shared<PhysicsMaterial>(dt.friction, dt.bounciness));
    // Without the flag, bodies keep the gravity scale they already have.
    if (!useGravityScale) return;
    std::vector<RigidBody*> bodies;
    node->FindAllInSubtree(bodies);
    for (RigidBody* b : bodies)
        if (b->Enabled()) b->SetGravityScale(gravityScale);
}

}  // namespace ww
