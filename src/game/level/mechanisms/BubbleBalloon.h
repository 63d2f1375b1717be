// A bubble holding a balloon: whatever touches it (the ragdoll by its head) gets the balloon tied to it on a
// string, and the bubble pops.
#pragma once

#include "engine/Object.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

class RigidBody;

class BubbleBalloon : public PhysicsTarget {
    WW_COMPONENT(BubbleBalloon)
public:
    static constexpr float KnotOffset = -0.6f;  // the string's end below the balloon's centre

    // Designer fields.
    Handle<PhysicsTarget> balloon;
    float lineLen = 3;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;

    void SetConnectRigidbody(RigidBody* rb);
    bool Popped() const { return m_popped; }

private:
    bool m_popped = false;  // ties once, however many touches a step brings
};

}  // namespace ww
