/*
 * Applies two kinds of pull to the ball. Loose bodies in the trigger area are drawn in by
 * OnTriggerStay, with an equal and opposite force on the ball. Contacts with non-dynamic objects
 * are kept in m_anchors: the contact callbacks add and remove entries, and OnPhysicsStep pulls the
 * ball to each anchor and drops stale entries. Whether that list is empty also decides if the ball
 * may rotate.
 */
#include "level/mechanisms/StickyBall.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace ww {

namespace {

bool IsDynamic(const RigidBody* b) { return b && b->GetBodyType() == BodyType::Dynamic; }

// The object a contact is with: the other body's object, or the collider's own when it has no body.
Node* OtherObject(const Collision& c) {
    if (c.rigidBody) return c.rigidBody->GetNode();
    return c.collider ? c.collider->GetNode() : nullptr;
}

}  // namespace

void StickyBall::Reflect(Reflector& r) {
    PhysicsTarget::Reflect(r);
    r.Field("force", force);
    r.Field("forceOnStatic", forceOnStatic);
}

void StickyBall::OnStart() { mineRB = GetNode()->Get<RigidBody>(); }

void StickyBall::OnDestroy() {
    PhysicsTarget::OnDestroy();
    // The anchors were created under the touched objects, not under the ball, so they have to be
    // destroyed separately.
    for (Anchor& a : m_anchors)
        if (Node* n = a.anchor.Get()) GetEngine().Destroy(n);
    m_anchors.clear();
}

std::vector<StickyBall::Anchor>::iterator StickyBall::FindAnchor(uint64_t objectId) {
    for (auto it = m_anchors.begin(); it != m_anchors.end(); ++it)
        if (it->objectId == objectId) return it;
    return m_anchors.end();
}

void StickyBall::OnTriggerStay(Collider* other) {
    RigidBody* ball = mineRB.Get();
    Node* node = other ? other->GetNode() : nullptr;
    if (!ball || !node) return;
    RigidBody* b = node->Get<RigidBody>();
    if (!IsDynamic(b) || b == ball) return;
    const Vec3 diff = GetTransform().Position() - node->GetTransform().Position();
    // Points from the loose body to the ball, so a positive force brings the two together.
    const Vec2 d = Vec2{diff.x, diff.y}.Normalized();
    b->AddForce(d * force);
    ball->AddForce(d * -force);
}

void StickyBall::OnContactBegin(const Collision& c) {
    if (IsDynamic(c.rigidBody)) return;
    Node* other = OtherObject(c);
    if (!other || other->IsDestroying() || c.contactCount == 0) return;
    // The anchor is placed under the touched object, so the pull follows that object when it
    // moves.
    Node* anchor = GetNode()->GetScene()->CreateObject("anchor", other);
    anchor->GetTransform().SetPosition(Vec3(c.contacts[0].point));
    auto it = FindAnchor(other->InstanceId());
    // A new contact with a known object swaps the anchor inside its entry. The entry keeps its
    // place, and with it the order in which forces are added, and each object has one entry at
    // most.
    if (it != m_anchors.end()) {
        if (Node* old = it->anchor.Get()) GetEngine().Destroy(old);
        it->anchor = anchor;
    } else {
        m_anchors.push_back({other, anchor, other->InstanceId()});
    }
}

void StickyBall::OnContactEnd(const Collision& c) {
    // An object that turned dynamic while touched is not handled here; OnPhysicsStep lets go of it
    // when it finds the body dynamic.
    if (IsDynamic(c.rigidBody)) return;
    Node* other = OtherObject(c);
    if (!other) return;
    auto it = FindAnchor(other->InstanceId());
    if (it == m_anchors.end()) return;
    if (Node* a = it->anchor.Get()) GetEngine().Destroy(a);
    m_anchors.erase(it);
}

void StickyBall::OnPhysicsStep() {
    // While time stands still no force is added and no anchor is dropped.
    if (GetEngine().GetTime().TimeScale() <= 0) return;
    RigidBody* ball = mineRB.Get();
    if (!ball) return;
    long drop = -1;
    const Vec2 at = ball->Position();
    for (size_t i = 0; i < m_anchors.size(); ++i) {
        Node* o = m_anchors[i].object.Get();
        Node* a = m_anchors[i].anchor.Get();
        // Gone, switched off or come loose: let go of it (its anchor went with it or is dropped below).
        if (!o || o->IsDestroying() || !o->IsActiveInTree() || IsDynamic(o->Get<RigidBody>()) || !a) {
            // Only the last stale entry is remembered, since erasing inside the loop would shift
            // the indices. If several are stale they leave one per step, and until then the
            // continue keeps them from pulling.
            drop = static_cast<long>(i);
            continue;
        }
        const Vec3 p = a->GetTransform().Position();
        const Vec2 d = (Vec2{p.x, p.y} - at).Normalized();
        // Scaled by mass: with forceOnStatic 500, a ball of mass 2 is pulled with 1000 towards
        // each anchor.
        ball->AddForce(d * (forceOnStatic * ball->Mass()));
    }
    if (drop >= 0) {
        if (Node* a = m_anchors[static_cast<size_t>(drop)].anchor.Get()) GetEngine().Destroy(a);
        m_anchors.erase(m_anchors.begin() + drop);
    }
    // Checked after the drop, so the step that loses the last anchor also lets the ball rotate
    // again.
    if (m_anchors.empty()) {
        ball->SetAngularDamping(FreeAngularDamping);
        ball->SetFreezeRotation(false);
    } else {
        ball->SetAngularDamping(StuckAngularDamping);
        ball->SetFreezeRotation(true);
    }
}

}  // namespace ww
