/*
 * Switches its joint off on the first frame and, at the first touch, switches it on and removes
 * itself.
 */
#include "level/mechanisms/BlockBox.h"

#include "engine/Reflect.h"
#include "engine/physics/Joint.h"
#include "level/mechanisms/MechanismLog.h"

namespace ww {

void BlockBox::Reflect(Reflector& r) {
    PhysicsTarget::Reflect(r);
    r.Ref("joint", joint);
}

void BlockBox::OnStart() {
    if (Joint* j = joint.Get()) j->SetEnabled(false);
    else MechanismError(*this, "no joint; touches are ignored");
}

void BlockBox::OnTargetEnter(bool, const TargetTouch&) { RemoveBlock(); }

void BlockBox::RemoveBlock() {
    Joint* j = joint.Get();
    // Further touches while the box is already being destroyed are ignored.
    if (!j || IsDestroying()) return;
    j->SetEnabled(true);
    DestroySelf(false);
}

}  // namespace ww
