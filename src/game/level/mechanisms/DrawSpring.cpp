/*
 * Each late frame the sprite's height is set to the gap between this object and the body at the
 * far end of the joint, while its width stays. OnStart finds the joint and the sprite once.
 */
#include "level/mechanisms/DrawSpring.h"

#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "level/mechanisms/MechanismLog.h"

namespace ww {

void DrawSpring::Reflect(Reflector& r) { r.Field("distanceByPosY", distanceByPosY); }

void DrawSpring::OnStart() {
    springJoint = GetNode()->Get<SpringJoint>();
    spr = GetNode()->Get<SpriteRenderer>();
    if (!springJoint || !spr) {
        MechanismError(*this, "needs a spring joint and a sprite on its object; nothing is drawn");
        return;
    }
    sprSize = spr->Size();
}

void DrawSpring::OnLateFrame() {
    SpringJoint* j = springJoint.Get();
    SpriteRenderer* s = spr.Get();
    RigidBody* other = j ? j->OtherBody() : nullptr;
    // With the joint, the sprite or the far body gone, the sprite keeps its last size.
    if (!s || !other) return;
    const Vec3 own = GetTransform().Position();
    const Vec2 at = other->Position();
    // With this object at (0, 0) and the body at (3, 4) the height is 5, or 4 by y alone.
    const float h = distanceByPosY ? at.y - own.y : Vec2::Distance(at, {own.x, own.y});
    sprSize = {s->Size().x, h};
    s->SetSize(sprSize);
}

}  // namespace ww
