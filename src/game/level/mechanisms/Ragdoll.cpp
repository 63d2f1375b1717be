/*
 * Runs the figure from its burning start to one of two ends. The fuse calls back on touching
 * water, which leads through OnEnterWater to OnPassLevel, the win callback and the dying fire;
 * Explosion is a separate entry that tears the body apart. The gameOver flag is shared by the win
 * path and cleared at creation. Services are looked up at each use, and a missing one skips just
 * its own effect.
 */
#include "level/mechanisms/Ragdoll.h"

#include <vector>

#include "app/Const.h"
#include "app/EntityExtension.h"
#include "app/Haptics.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ParticleRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Reflect.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenManager.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "framework/FrameworkLog.h"
#include "level/EffectEntity.h"
#include "level/EntityData.h"
#include "level/mechanisms/BoomFuse.h"
#include "level/mechanisms/RagdollSkin.h"
#include "player/UserDataComponent.h"

namespace ww {

void Ragdoll::Reflect(Reflector& r) {
    PhysicsTarget::Reflect(r);
    r.Ref("partical", partical);
    r.Ref("boomFuse", boomFuse);
}

// Replaces PhysicsTarget::OnCreate without calling it, so the physics values are applied here
// directly.
void Ragdoll::OnCreate() {
    SetPhysicsData(pmat);
    gameOver = false;
    if (BoomFuse* fuse = boomFuse.Get()) {
        // The fuse stores this callback, so it holds a handle rather than a raw pointer; once the
        // ragdoll is gone, the call does nothing.
        Handle<Ragdoll> self(this);
        fuse->SetEnterWaterCallback([self] {
            if (Ragdoll* r = self.Get()) r->OnEnterWater();
        });
    } else if (FrameworkLog* log = ServiceHub::Log()) {
        log->Warning("ragdoll {0} has no fuse; it cannot reach the water", GetNode()->Path());
    }
}

void Ragdoll::OnStart() {
    if (ParticleSystem* fire = partical.Get()) fire->Play(true);
    if (auto* sprite = GetNode()->Get<SpriteRenderer>()) sprite->SetEnabled(true);
    InitSkin();
}

// Deliberately empty: touches alone change nothing on the figure, and the win arrives through the
// fuse callback.
void Ragdoll::OnTargetEnter(bool, const TargetTouch&) {}

// With no user data the figure keeps its plain art.
void Ragdoll::InitSkin() {
    UserDataComponent* user = ServiceHub::UserData();
    if (!user) return;
    int skinId = user->GetWearSkin();
    if (auto* skin = GetNode()->Get<RagdollSkin>()) skin->SetSkin(skinId);
}

void Ragdoll::OnEnterWater() {
    if (!gameOver) OnPassLevel();
}

// The flag is set before the callback runs, so a second water contact raised from inside it is
// already ignored by OnEnterWater.
void Ragdoll::OnPassLevel() {
    gameOver = true;
    if (onWinGame) onWinGame();
    Outfire();
}

// A fire without a renderer counts as visible. After Outfire this turns false at once if there is
// a renderer, though the particle system plays on for half a second.
bool Ragdoll::FireOn() const {
    ParticleSystem* fire = partical.Get();
    if (!fire || !fire->IsPlaying()) return false;
    ParticleRenderer* r = fire->GetRenderer();
    return !r || r->Enabled();
}

void Ragdoll::Outfire() {
    Handle<ParticleSystem> fire = partical;
    if (ParticleSystem* ps = fire.Get())
        if (ParticleRenderer* r = ps->GetRenderer()) r->SetEnabled(false);
    // The sequence belongs to the node, and the lambda holds a handle to the fire, which may be
    // destroyed during the wait.
    GetEngine().GetTweens().Sequence().ThenWait(OutfireSeconds).BelongsTo(GetNode()).OnComplete([fire] {
        if (ParticleSystem* ps = fire.Get()) ps->Stop(true);
    });
}

void Ragdoll::Explosion(float power) {
    Engine& engine = GetEngine();
    Node* node = GetNode();
    if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayEffect(*sound, "boom.wav");
    Haptics::Vibrate(engine, VibrateMilliseconds);
    if (BoomFuse* fuse = boomFuse.Get()) engine.Destroy(fuse->GetNode());

    RigidBody* own = node->Get<RigidBody>();
    // The physics position is preferred; the transform stands in when the root has no rigid body.
    Vec2 p = own ? own->Position() : Vec2{GetTransform().Position().x, GetTransform().Position().y};
    if (EntityService* entity = ServiceHub::Entity()) {
        auto data = std::make_shared<EffectData>(ExplosionEffectSeconds);
        data->Position = Vec3{p.x, p.y, 0};
        EntityExtension::ShowEntity<EffectEntity>(*entity, "Effect/Explosion",
                                                  std::string(Const::EntityGroup::Effect),
                                                  std::shared_ptr<EntityData>(data));
    }

    std::vector<Joint*> joints;
    node->FindAllInSubtree(joints);
    // The joints must let go before the impulses below, or they would hold the parts together.
    for (Joint* j : joints) j->SetEnabled(false);
    if (Node* head = node->Find("head")) engine.Destroy(head);

    // The scatter changes the physics, so it draws from the physics world's own stream.
    Random& random = engine.GetPhysics().GetRandom();
    // The axes are drawn separately, x first, so the centre falls in a 3 by 3 square around p.
    // Changing the number or order of draws changes what later users of this stream get.
    float rx = random.Range(-ExplosionSpread, ExplosionSpread);
    float ry = random.Range(-ExplosionSpread, ExplosionSpread);
    Vec2 centre = p + Vec2{rx, ry};
    std::vector<RigidBody*> bodies;
    node->FindAllInSubtree(bodies);
    for (RigidBody* b : bodies) {
        // The head and fuse destroyed above can still turn up in this search, so nodes marked for
        // destruction are passed over.
        if (!b->Enabled() || b->GetNode()->IsDestroying()) continue;
        // The direction is normalized, so distance does not weaken the push: with the centre at
        // (1, 0) and power 10, a body at (3, 0) gets (10, 0) and one at (0, 0) gets (-10, 0).
        Vec2 d = (b->Position() - centre).Normalized();
        b->AddForce(d * power, ForceMode::Impulse);
    }
}

}  // namespace ww
