/*
 * Ties the wind, an area effector, to the life of an optional linked object. Creation finds the
 * effector, gives it its visible air and sets the wind's first state; the first frame starts the
 * rotor's endless turn. Destruction undoes both ties, the listener and the tween.
 */
#include "level/mechanisms/Fan.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "engine/physics/AreaEffector.h"
#include "level/mechanisms/DestroyCallbacker.h"
#include "level/mechanisms/FanAirflow.h"
#include "level/mechanisms/MechanismLog.h"

namespace ww {

void Fan::Reflect(Reflector& r) {
    r.Ref("fan", fan);
    r.Ref("areaEffect", areaEffect);
    r.Field("force", force);
    r.Field("rotateSpeed", rotateSpeed);
    r.Ref("destroyCb", destroyCb);
}

void Fan::OnCreate() {
    if (!areaEffect) areaEffect = GetNode()->FindInSubtree<AreaEffector>(true);
    if (!areaEffect) MechanismError(*this, "no area effector on the fan or below it; it cannot blow");
    // The air shows where the effector blows, and only while it does.
    if (AreaEffector* e = areaEffect.Get(); e && !e->GetNode()->Get<FanAirflow>()) e->GetNode()->Add<FanAirflow>();
    // Without a linked object the wind blows from the start; with one it stays off until the
    // callback below.
    SetFanEnable(!destroyCb);
    if (destroyCb) {
        // The fan may go first; the handle then reads empty and the late call does nothing.
        Handle<Fan> self(this);
        destroyCb->SetDestroyCallback([self] {
            if (Fan* f = self.Get(); f && !f->IsDestroying()) f->SetFanEnable(true);
        });
    }
}

void Fan::OnStart() {
    Node* rotor = fan.Get();
    if (!rotor) return;
    // One repeat is a full clockwise turn lasting rotateSpeed seconds, so 2 means half a turn a
    // second and a larger value turns slower. Linear easing keeps the speed even across repeats.
    GetEngine()
        .GetTweens()
        .RotateLocal(rotor->GetTransform(), {0, 0, -360}, rotateSpeed, TurnMode::FullAngles)
        .Easing(Ease::Linear)
        .Repeat(-1, RepeatMode::Accumulate)
        .BelongsTo(rotor);
    SetForce(force);
}

void Fan::OnDestroy() {
    // The linked object may outlive the fan, so its listener is cleared here.
    if (DestroyCallbacker* cb = destroyCb.Get()) cb->SetDestroyCallback(nullptr);
    if (Node* rotor = fan.Get()) GetEngine().GetTweens().KillTarget(rotor);
}

void Fan::SetForce(float v) {
    force = v;
    if (AreaEffector* e = areaEffect.Get()) e->SetForceMagnitude(force);
}

void Fan::SetFanEnable(bool b) {
    AreaEffector* e = areaEffect.Get();
    if (!e) return;
    if (e->GetNode() == GetNode()) e->SetEnabled(b);
    else e->GetNode()->SetActive(b);
}

bool Fan::IsBlowing() const {
    AreaEffector* e = areaEffect.Get();
    return e && e->IsLive();
}

}  // namespace ww
