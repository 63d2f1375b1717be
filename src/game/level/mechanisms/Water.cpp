/*
 * Reacts to what enters the water: a target makes the entry sound at any speed, and a body coming
 * down fast enough gets a splash effect. The two checks are independent, so one object can cause
 * both, either or neither. OnStart must have run before a splash, because Spray builds its height
 * from sprayPosY.
 */
#include "level/mechanisms/Water.h"

#include "app/Const.h"
#include "app/EntityExtension.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WaterArea.h"
#include "level/EffectEntity.h"
#include "level/EntityData.h"

namespace ww {

void Water::Reflect(Reflector& r) {
    PhysicsTarget::Reflect(r);
    r.Field("sprayOffsetY", sprayOffsetY);
}

void Water::OnStart() {
    float height = 0;
    if (auto* area = GetNode()->Get<WaterArea>()) height = area->Height();
    // The surface lies half the height above the object's position: height 4 at y 1 gives 3. It is
    // taken once, so water moved later keeps the old splash height.
    sprayPosY = height * 0.5f + GetTransform().Position().y;
}

void Water::OnTargetEnter(bool isTrigger, const TargetTouch& collision) {
    Collider* other = GetCollisionCollider(isTrigger, collision);
    Node* node = other ? other->GetNode() : nullptr;
    if (!node) return;
    if (node->Get<PhysicsTarget>()) {
        if (SoundService* sound = ServiceHub::Sound()) SoundExtension::PlayEffect(*sound, "jumpinwater.wav");
    }
    RigidBody* body = node->Get<RigidBody>();
    // Downward speed is negative, hence the <=: -3 splashes, -1 does not.
    if (body && body->Velocity().y <= SplashSpeed) Spray(body->Position().x);
}

void Water::Spray(float posX) {
    EntityService* entity = ServiceHub::Entity();
    if (!entity) return;
    auto data = std::make_shared<EffectData>(2.0f);
    data->Position = Vec3{posX, sprayPosY + sprayOffsetY, 0};
    EntityExtension::ShowEntity<EffectEntity>(*entity, "Effect/WaterSplash", std::string(Const::EntityGroup::Effect),
                                              std::shared_ptr<EntityData>(data));
}

}  // namespace ww
