/*
 * Both the first frame and the destruction run SetBodyAngle, which follows the fixed joint to its
 * attached body and sets that body's rotation.
 */
#include "level/mechanisms/CatapultBlocker.h"

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "level/mechanisms/MechanismLog.h"

namespace ww {

void CatapultBlocker::Reflect(Reflector& r) {
    r.Field("fixedAngle", fixedAngle);
    r.Ref("fixJoint", fixJoint);
}

void CatapultBlocker::OnStart() {
    if (!fixJoint) fixJoint = GetNode()->Get<FixedJoint>();
    // Still empty after the search means the object has no fixed joint either.
    if (!fixJoint) {
        MechanismError(*this, "no fixed joint; the arm is not set to its angle");
        return;
    }
    SetBodyAngle();
}

void CatapultBlocker::OnDestroy() { SetBodyAngle(); }

void CatapultBlocker::SetBodyAngle() {
    FixedJoint* joint = fixJoint.Get();
    RigidBody* rb = joint ? joint->AttachedBody() : nullptr;
    // At destruction the joint or its body may be going too, so both are checked again.
    if (rb && !rb->IsDestroying()) rb->SetRotation(fixedAngle);
}

}  // namespace ww
