#include "level/mechanisms/Catapult.h"

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace ww {

void Catapult::Reflect(Reflector& r) { r.Field("fixedAngle", fixedAngle); }

void Catapult::OnStart() {
    // Through the body when there is one, so the physics sees a turn rather than a jump of the transform.
    if (RigidBody* rb = GetNode()->Get<RigidBody>()) rb->SetRotation(fixedAngle);
    else GetTransform().SetEulerAngles({0, 0, fixedAngle});
}

}  // namespace ww
