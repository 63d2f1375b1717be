/*
 * On each touch the tag of the touching target is looked up in the designer's list, and a match
 * destroys that target.
 */
#include "level/mechanisms/Nail.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/Collider.h"

namespace ww {

void Nail::Reflect(Reflector& r) {
    PhysicsTarget::Reflect(r);
    r.List("canDestroyTag", canDestroyTag);
}

void Nail::OnTargetEnter(bool isTrigger, const TargetTouch& collision) {
    Collider* c = GetCollisionCollider(isTrigger, collision);
    // Only the collider's own object is searched, not its parents.
    PhysicsTarget* target = c ? c->GetNode()->Get<PhysicsTarget>() : nullptr;
    if (!target) return;
    const std::string& tag = target->GetNode()->Tag();
    // Tags must match exactly; an empty list pops nothing.
    if (std::find(canDestroyTag.begin(), canDestroyTag.end(), tag) != canDestroyTag.end()) target->DestroySelf(false);
}

}  // namespace ww
