/*
 * Fits gears and collider to the belt sprite's width at creation, then drives the surface
 * effector, the gears' endless turning and the tread's texture offset from one speed. SetSpeed
 * restarts the gear tweens and updates the effector, while OnFrame reads the speed to scroll the
 * tread. Writing the speed field directly after the first frame would move only the tread.
 */
#include "level/mechanisms/Conveyer.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Material.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SurfaceEffector.h"
#include "level/mechanisms/MechanismLog.h"

namespace ww {

namespace {
constexpr std::string_view kTread = "_EffectTex";
}

void Conveyer::Reflect(Reflector& r) {
    PhysicsTarget::Reflect(r);
    r.List("gears", gears);
    r.Field("speed", speed);
}

void Conveyer::OnCreate() {
    PhysicsTarget::OnCreate();
    Node* node = GetNode();
    surface = node->Get<SurfaceEffector>();
    if (!surface) MechanismError(*this, "no surface effector; the belt carries nothing");
    SpriteRenderer* belt = node->Get<SpriteRenderer>();
    if (!belt) {
        MechanismError(*this, "no belt sprite; gears and collider keep their places");
        return;
    }
    const Vec2 size = belt->Size();
    const float w = size.x, h = size.y;
    Node* left = gears.size() > 0 ? gears[0].Get() : nullptr;
    Node* right = gears.size() > 1 ? gears[1].Get() : nullptr;
    if (left) left->GetTransform().SetLocalPosition({-w / 2, 0, left->GetTransform().LocalPosition().z});
    if (right) right->GetTransform().SetLocalPosition({w / 2, 0, right->GetTransform().LocalPosition().z});
    if (auto* capsule = node->Get<CapsuleCollider>()) {
        const float gearScale = left ? left->GetTransform().LocalScale().x : 0;
        // The left gear's x scale widens the capsule: a belt 6 wide with a gear scale of 1 gets a
        // capsule 7 wide.
        capsule->SetSize({w + gearScale, h});
    }
    // The tread repeats across the belt as its material says; it scrolls by the belt's own speed.
    if (belt->SharedMaterial()->HasTexture(kTread)) {
        m_tread = belt->GetMaterial();
        const float repeats = std::fabs(m_tread->GetTextureScale(kTread).x);
        // World length of one repeat: width 6 at texture scale 3 gives 2. A scale of 0 falls back
        // to 1 rather than dividing by zero.
        m_treadLength = repeats > 0 ? w / repeats : 1;
    }
}

void Conveyer::OnStart() { SetSpeed(speed); }

void Conveyer::SetSpeed(float s) {
    speed = s;
    TweenManager& tweens = GetEngine().GetTweens();
    for (auto& g : gears) {
        Node* gear = g.Get();
        if (!gear) continue;
        // The old turn is ended first, or each speed change would add another endless turn to the
        // same gear. At speed 0 this alone stops it.
        tweens.KillTarget(gear);
        if (speed == 0) continue;
        // At speed 5 this is -1800° in 10 seconds, half a turn per second.
        tweens.Rotate(gear->GetTransform(), {0, 0, speed * -360}, GearTurnSeconds, TurnMode::FullAngles)
            .Relative()
            .Easing(Ease::Linear)
            .Repeat(-1, RepeatMode::Accumulate)
            .BelongsTo(gear);
    }
    if (SurfaceEffector* e = surface.Get()) e->SetSpeed(speed);
}

void Conveyer::OnFrame() {
    if (!m_tread || speed == 0) return;
    // Offsets are in repeats of the texture: the tread moves speed units per second on the top side.
    Vec2 offset = m_tread->GetTextureOffset(kTread);
    // Speed 5 over 0.02 s with a tread length of 2 shifts the offset by -0.05. fmod drops whole
    // repeats, so the offset does not grow and lose float precision.
    offset.x = std::fmod(offset.x - speed * GetEngine().GetTime().DeltaTime() / m_treadLength, 1.0f);
    m_tread->SetTextureOffset(kTread, offset);
}

}  // namespace ww
