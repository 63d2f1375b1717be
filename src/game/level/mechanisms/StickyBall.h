// A sticky ball: clings to the solid (non-dynamic) things it touches by pulling towards an anchor left at
// each first contact point, and pulls loose bodies inside its trigger area towards itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

class Node;
class RigidBody;

class StickyBall : public PhysicsTarget {
    WW_COMPONENT(StickyBall)
public:
    static constexpr float FreeAngularDamping = 0.05f;
    static constexpr float StuckAngularDamping = 1000000;

    // Designer fields.
    float force = 0;            // pull between the ball and a loose body in its trigger area
    float forceOnStatic = 500;  // pull towards each anchor, per unit of the ball's mass
    // The ball's body, taken on the first frame.
    Handle<RigidBody> mineRB;

    // Solid object touched and its anchor, in the order they were first touched: the forces are added in
    // this order on every run, so a replay moves the ball the same way.
    struct Anchor {
        Handle<Node> object;
        Handle<Node> anchor;
        uint64_t objectId = 0;
    };
    const std::vector<Anchor>& Anchors() const { return m_anchors; }

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    // Replace the target's contact dispatch; triggers still reach OnTargetEnter/Exit.
    void OnContactBegin(const Collision& c) override;
    void OnContactEnd(const Collision& c) override;
    void OnTriggerStay(Collider* other) override;

private:
    std::vector<Anchor>::iterator FindAnchor(uint64_t objectId);
    std::vector<Anchor> m_anchors;
};

}  // namespace ww
