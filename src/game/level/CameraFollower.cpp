/*
 * Moves its own node towards a target node each late frame and does nothing while there is no
 * target.
 */
#include "level/CameraFollower.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

void CameraFollower::SetTarget(Transform* t) { target = t ? t->GetNode() : nullptr; }

void CameraFollower::Reflect(Reflector& r) {
    r.Ref("target", target);
    r.Field("smooth", smooth);
    r.Field("offset", offset);
}

void CameraFollower::OnLateFrame() {
    Node* t = target.Get();
    if (!t) return;
    Transform& own = GetTransform();
    Vec3 from = own.Position();
    Vec3 to = t->GetTransform().Position() + offset;
    // With smooth at 20, a frame of 0.016 s covers 0.32 of the way; from 0.05 s on the camera
    // lands on the target.
    float k = std::clamp(smooth * GetEngine().GetTime().DeltaTime(), 0.0f, 1.0f);
    // z stays the camera's own, so offset.z has no effect.
    own.SetPosition({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z});
}

}  // namespace ww
