/*
 * Filters touches down to water targets, then hides the fuse's own sprite and calls the registered
 * callback.
 */
#include "level/mechanisms/BoomFuse.h"

#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/Collider.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

void BoomFuse::OnTargetEnter(bool isTrigger, const TargetTouch& collision) {
    Collider* other = GetCollisionCollider(isTrigger, collision);
    Node* node = other ? other->GetNode() : nullptr;
    // The target is looked up on the touched collider's own object.
    PhysicsTarget* target = node ? node->Get<PhysicsTarget>() : nullptr;
    if (!target || target->mType != TargetType::Water) return;
    if (auto* sprite = GetNode()->Get<SpriteRenderer>()) sprite->SetEnabled(false);
    // Reported even when the fuse has no sprite to hide.
    if (m_onEnterWater) m_onEnterWater();
}

}  // namespace ww
