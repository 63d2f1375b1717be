/*
 * Swaps the body's type for static at creation and puts the stored type back on a touch.
 */
#include "level/mechanisms/Blocker.h"

#include "engine/Node.h"
#include "level/mechanisms/MechanismLog.h"

namespace ww {

void Blocker::OnCreate() {
    rbody = GetNode()->Get<RigidBody>();
    RigidBody* rb = rbody.Get();
    if (!rb) {
        MechanismError(*this, "no rigid body on the blocker's object; nothing to hold");
        return;
    }
    // Read before the switch to static, or the designed type would be lost.
    initType = rb->GetBodyType();
    rb->SetBodyType(BodyType::Static);
}

void Blocker::OnTargetEnter(bool, const TargetTouch&) {
    if (RigidBody* rb = rbody.Get()) rb->SetBodyType(initType);
}

}  // namespace ww
