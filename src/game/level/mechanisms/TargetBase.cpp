/*
 * Folds the engine's four contact and trigger callbacks into one enter and one exit hook, which do
 * nothing here and are there for subclasses to override. A tap reaches OnTouchDown, which leads to
 * DestroySelf when the piece is marked for it. DestroySelf picks the sound by kind, asks
 * PoofPoints where the effects go while the node and its colliders still exist, and only then
 * hands the node to the engine for destruction.
 */
#include "level/mechanisms/TargetBase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/Const.h"
#include "app/EntityExtension.h"
#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "engine/Affine2.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "level/EffectEntity.h"
#include "level/EntityData.h"

namespace ww {

namespace {
constexpr float PoofSeconds = 0.8f;
constexpr float PoofSpacing = 1.3f;  // a poof for about every this many units of a long piece
constexpr int MaxPoofs = 3;
}  // namespace

void TargetBase::Reflect(Reflector& r) {
    r.Enum("mType", mType, {"Default", "Balloon", "Water"});
    r.Field("touchDestroy", touchDestroy);
}

void TargetBase::OnDestroy() {
    // No tween may go on moving an object that is gone.
    if (Node* node = GetNode()) GetEngine().GetTweens().KillTarget(node);
}

// Each forwarder fills just one pointer of the touch, and isTrigger tells the receiver which one.
// An override must go by that flag, or use GetCollisionCollider, before it follows a pointer.
void TargetBase::OnContactBegin(const Collision& c) { OnTargetEnter(false, {&c, nullptr}); }
void TargetBase::OnContactEnd(const Collision& c) { OnTargetExit(false, {&c, nullptr}); }
void TargetBase::OnTriggerEnter(Collider* other) { OnTargetEnter(true, {nullptr, other}); }
void TargetBase::OnTriggerExit(Collider* other) { OnTargetExit(true, {nullptr, other}); }

void TargetBase::OnTargetEnter(bool, const TargetTouch&) {}
void TargetBase::OnTargetExit(bool, const TargetTouch&) {}

void TargetBase::OnTouchDown() {
    if (touchDestroy) DestroySelf(false);
}

Collider* TargetBase::GetCollisionCollider(bool isTrigger, const TargetTouch& collision) {
    if (isTrigger) return collision.collider;
    return collision.contact ? collision.contact->collider : nullptr;
}

const char* TargetBase::RemovalSound(TargetType type) {
    switch (type) {
        case TargetType::Default: return "redClick.wav";
        case TargetType::Balloon: return "ballon.wav";
        case TargetType::Water: return "";
    }
    return "";
}

// The first enabled collider that is not a trigger decides the result, since every shape returns
// at once; later ones are not looked at. With no such collider the node's own position is the
// single point, so the list is never empty.
std::vector<Vec2> TargetBase::PoofPoints(const Node& node) {
    std::vector<Collider*> colliders;
    node.GetAll(colliders);
    for (Collider* c : colliders) {
        if (!c->Enabled() || c->IsTrigger()) continue;
        const Transform& t = node.GetTransform();
        const Vec3 scale = t.WorldScale();
        const Affine2 toWorld =
            Affine2::TRS(t.Position().XY(), t.Rotation().ZAngle(), {scale.x, scale.y});
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            Vec2 size = box->Size(), o = box->Offset();
            // The long side is chosen by world size, so a square box stretched by its node's scale
            // counts as long.
            float sx = std::fabs(size.x * scale.x), sy = std::fabs(size.y * scale.y);
            bool alongX = sx >= sy;
            float length = alongX ? sx : sy;
            // The 0.25 lets a piece outgrow the spacing a little before it gets another poof: up
            // to 1.625 units gives 1, up to 2.925 gives 2, anything longer 3.
            int count = std::clamp(static_cast<int>(std::ceil(length / PoofSpacing - 0.25f)), 1, MaxPoofs);
            std::vector<Vec2> out;
            for (int i = 0; i < count; ++i) {
                // Centres of equal slices, as fractions of the length from the middle: two poofs
                // sit at -0.25 and 0.25. They multiply the unscaled size because toWorld applies
                // the scale.
                float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(count) - 0.5f;
                Vec2 local = alongX ? Vec2{o.x + f * size.x, o.y} : Vec2{o.x, o.y + f * size.y};
                out.push_back(toWorld.Apply(local));
            }
            return out;
        }
        if (auto* circle = dynamic_cast<CircleCollider*>(c)) return {toWorld.Apply(circle->Offset())};
        return {c->Bounds().Center()};
    }
    return {node.GetTransform().Position().XY()};
}

void TargetBase::DestroySelf(bool immediate) {
    Node* node = GetNode();
    // A deferred destroy leaves the node alive until the frame ends, so a second call in that time
    // stops here and the sound and poofs are not repeated.
    if (!node || node->IsDestroying()) return;
    const char* sound = RemovalSound(mType);
    if (*sound) {
        if (SoundService* s = ServiceHub::Sound()) SoundExtension::PlayEffect(*s, sound);
    }
    EntityService* entity = ServiceHub::Entity();
    if (entity && mType != TargetType::Water) {
        for (Vec2 at : PoofPoints(*node)) {
            auto data = std::make_shared<EffectData>(PoofSeconds);
            data->Position = Vec3{at.x, at.y, 0};
            EntityExtension::ShowEntity<EffectEntity>(*entity, "Effect/RemovePoof",
                                                      std::string(Const::EntityGroup::Effect),
                                                      std::shared_ptr<EntityData>(data));
        }
    }
    if (immediate) GetEngine().DestroyNow(node);
    else GetEngine().Destroy(node);
}

}  // namespace ww
