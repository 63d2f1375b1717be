#include "level/mechanisms/Switcher.h"

#include <algorithm>

#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "level/mechanisms/MechanismLog.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

void Switcher::Reflect(Reflector& r) {
    TargetBase::Reflect(r);
    r.Ref("switchStick", switchStick);
    r.Field("speed", speed);
}

void Switcher::OnTargetEnter(bool isTrigger, const TargetTouch& collision) {
    if (m_triggered) return;
    Collider* c = GetCollisionCollider(isTrigger, collision);
    if (!c || !c->GetNode()->Get<RigidBody>()) return;
    m_triggered = true;
    SetVisible(false);
    HideSwitchStick();
}

void Switcher::SetVisible(bool b) {
    if (auto* s = GetNode()->Get<SpriteRenderer>()) s->SetEnabled(b);
    if (auto* box = GetNode()->Get<BoxCollider>()) box->SetEnabled(b);
}

void Switcher::HideSwitchStick() {
    if (!switchStick) {
        MechanismError(*this, "no bar (switchStick); the switch does nothing");
        return;
    }
    if (SoundService* s = ServiceHub::Sound()) SoundExtension::PlayEffect(*s, "Switch.wav");
    SpriteRenderer* bar = switchStick.Get();
    if (bar->drawMode == SpriteDrawMode::Simple) {
        // Only a sliced or tiled sprite can change its width; keep the look and let it shrink.
        const Vec2 own = bar->Size();
        bar->drawMode = SpriteDrawMode::Sliced;
        bar->SetSize(own);
    }
    m_shrinking = true;
    ShrinkStep(0);  // the first pass runs at once
}

void Switcher::OnPhysicsStep() {
    if (m_shrinking) ShrinkStep(GetEngine().GetTime().FixedDeltaTime());
}

void Switcher::ShrinkStep(float dt) {
    SpriteRenderer* bar = switchStick.Get();
    if (!bar || bar->IsDestroying() || bar->GetNode()->IsDestroying()) {
        // The bar went some other way (a tap, a nail): the switch has nothing left to do.
        m_shrinking = false;
        DestroySelf(false);
        return;
    }
    Vec2 size = bar->Size();
    if (size.x > 0) {
        size.x = std::max(0.0f, size.x - speed * dt);
        bar->SetSize(size);
        // The bar's box keeps to the drawn part, which shrinks towards the sprite's pivot.
        if (auto* box = bar->GetNode()->Get<BoxCollider>()) {
            const auto sprite = bar->GetSprite();
            const float pivotX = sprite ? sprite->Pivot().x : 0.5f;
            if (size.x < MinBoxWidth) {
                box->SetEnabled(false);  // too thin to be a shape any more
            } else {
                box->SetSize({size.x, box->Size().y});
                box->SetOffset({(0.5f - pivotX) * size.x, box->Offset().y});
            }
        }
        if (size.x > 0) return;
    }
    m_shrinking = false;
    if (auto* target = bar->GetNode()->Get<PhysicsTarget>()) {
        target->DestroySelf(false);
    } else {
        MechanismError(*this, "the bar carries no PhysicsTarget; it is removed without its sound");
        GetEngine().Destroy(bar->GetNode());
    }
    DestroySelf(false);
}

}  // namespace ww
