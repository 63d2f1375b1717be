/*
 * Prepares a hidden balloon with a distance joint at creation, and on the first usable touch ties
 * it above a body and removes the bubble. A touch by an object tagged "Player" is redirected to
 * the ragdoll's head; otherwise the touched object's own body is used. Both routes end in
 * SetConnectRigidbody, which ties only once.
 */
#include "level/mechanisms/BubbleBalloon.h"

#include "app/Const.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DistanceJoint.h"
#include "engine/physics/RigidBody.h"
#include "level/LevelConfigs.h"
#include "level/mechanisms/MechanismLog.h"
#include "level/mechanisms/Ragdoll.h"

namespace ww {

void BubbleBalloon::Reflect(Reflector& r) {
    PhysicsTarget::Reflect(r);
    r.Ref("balloon", balloon);
    r.Field("lineLen", lineLen);
}

void BubbleBalloon::OnCreate() {
    PhysicsTarget::OnCreate();
    if (auto* own = GetNode()->Get<Collider>()) own->SetTrigger(true);
    PhysicsTarget* b = balloon.Get();
    if (!b) {
        MechanismError(*this, "no balloon; the bubble ties nothing");
        return;
    }
    Node* bn = b->GetNode();
    if (!bn->Get<DistanceJoint>()) bn->Add<DistanceJoint>()->SetOtherBody(nullptr);
    bn->SetActive(false);
}

void BubbleBalloon::OnTargetEnter(bool isTrigger, const TargetTouch& collision) {
    if (m_popped || IsDestroying()) return;
    Collider* c = GetCollisionCollider(isTrigger, collision);
    if (!c) return;
    RigidBody* body = nullptr;
    if (c->GetNode()->Tag() == "Player") {
        LevelConfigs* level = LevelConfigs::Instance();
        Ragdoll* figure = level ? level->ragdoll.Get() : nullptr;
        Node* head = figure ? figure->GetNode()->Find("head") : nullptr;
        if (!head) {
            MechanismError(*this, "touched by the player, but the level has no ragdoll with a \"head\"");
            return;
        }
        body = head->Get<RigidBody>();
    } else {
        body = c->GetNode()->Get<RigidBody>();
    }
    // The body is null when the object has none; the call then does nothing and the bubble stays.
    SetConnectRigidbody(body);
}

void BubbleBalloon::SetConnectRigidbody(RigidBody* rb) {
    if (!rb || m_popped) return;
    PhysicsTarget* b = balloon.Get();
    if (!b) return;  // reported at creation
    // Set only once body and balloon are both known, so a touch that cannot tie anything does not
    // use up the bubble.
    m_popped = true;
    if (auto* own = GetNode()->Get<Collider>()) own->SetEnabled(false);
    Node* bn = b->GetNode();
    const Vec2 at = rb->Position();
    // The balloon starts lineLen above the body and keeps its z: a body at y = 2 with lineLen 3
    // puts it at y = 5.
    bn->GetTransform().SetPosition({at.x, at.y + lineLen, bn->GetTransform().Position().z});
    if (auto* joint = bn->Get<DistanceJoint>()) {
        joint->SetOtherBody(rb);
        joint->SetOtherAnchor({0, 0});
        joint->SetDistance(lineLen);
        joint->SetAnchor({0, KnotOffset});
    }
    // Activated last, so the balloon does not appear at its old place or with its joint still
    // untied.
    bn->SetActive(true);
    DestroySelf(false);
}

}  // namespace ww
