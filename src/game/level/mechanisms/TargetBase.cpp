/*
 * Funnels the engine's four contact and trigger callbacks into OnTargetEnter and OnTargetExit,
 * which do nothing here and are meant for subclasses to override. A subclass gets the other
 * collider through GetCollisionCollider, whichever kind of touch it was. Removal goes through
 * DestroySelf, which picks the sound by mType and then destroys the whole node.
 */
#include "level/mechanisms/TargetBase.h"

#include "app/ServiceHub.h"
#include "app/SoundExtension.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/TweenManager.h"
#include "engine/physics/Collision.h"

namespace ww {

void TargetBase::Reflect(Reflector& r) {
    // The labels stand in the order of the enum's values, 0 to 2.
    r.Enum("mType", mType, {"Default", "Balloon", "Water"});
    r.Field("touchDestroy", touchDestroy);
}

void TargetBase::OnDestroy() {
    // No tween may go on moving an object that is gone.
    if (Node* node = GetNode()) GetEngine().GetTweens().KillTarget(node);
}

// Exactly one of the two pointers is filled: the contact here, the collider for triggers.
// isTrigger says which one to read.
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
    // Reached only if the stored value is none of the three kinds.
    return "";
}

void TargetBase::DestroySelf(bool immediate) {
    Node* node = GetNode();
    // Destroy leaves the node in place until the end of the frame, so a second request in that
    // time, such as a tap and a contact together, stops here and the sound plays once.
    if (!node || node->IsDestroying()) return;
    const char* sound = RemovalSound(mType);
    if (*sound) {
        if (SoundService* s = ServiceHub::Sound()) SoundExtension::PlayEffect(*s, sound);
    }
    if (immediate) GetEngine().DestroyNow(node);
    else GetEngine().Destroy(node);
}

}  // namespace ww
