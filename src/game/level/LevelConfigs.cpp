/*
 * Ties a level's ragdoll and key to the callbacks that report a win and a pickup, and counts the
 * level's physics time. OnCreate finds the two parts, OnStart zeroes the clock that OnPhysicsStep
 * advances, and InitData then connects the parts to the caller and the player data.
 */
#include "level/LevelConfigs.h"

#include "app/ServiceHub.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "framework/FrameworkLog.h"
#include "level/mechanisms/Ragdoll.h"
#include "level/mechanisms/TBoxKey.h"
#include "player/UserDataComponent.h"

namespace ww {

void LevelConfigs::Reflect(Reflector& r) {
    r.Ref("ragdoll", ragdoll);
    r.Ref("tboxKey", tboxKey);
}

void LevelConfigs::OnCreate() {
    s_instance = this;
    if (!ragdoll) ragdoll = GetNode()->FindInSubtree<Ragdoll>();
    if (!tboxKey) tboxKey = GetNode()->FindInSubtree<TBoxKey>();
}

void LevelConfigs::OnStart() {
    m_realTime = 0;
    m_steps = 0;
}

void LevelConfigs::OnPhysicsStep() {
    m_realTime += static_cast<double>(GetEngine().GetTime().FixedDeltaTime());
    ++m_steps;
}

bool LevelConfigs::InitData(std::function<void()> onWin, int id) {
    Ragdoll* figure = ragdoll.Get();
    // A missing ragdoll does not stop the setup: the id and the key are still handled, and the
    // result is false.
    if (!figure) {
        if (FrameworkLog* log = ServiceHub::Log())
            log->Error("level {0} ({1}) has no ragdoll; it cannot be won", id, GetNode()->Name());
    } else {
        figure->onWinGame = std::move(onWin);
    }
    lvId = id;
    TBoxKey* key = tboxKey.Get();
    if (!key) return figure != nullptr;
    UserDataComponent* user = ServiceHub::UserData();
    // Only a main level's key counts; a level that is not one (id 0 or below) shows none.
    bool toCollect = lvId > 0 && user && user->LvHasKey(lvId);
    // Shown just when the player data lists a key for this level; a hidden key gets no callback.
    key->GetNode()->SetActive(toCollect);
    if (key->GetNode()->IsActive()) {
        Handle<LevelConfigs> self(this);
        key->OnCollisionKey = [self] {
            if (LevelConfigs* level = self.Get()) level->OnCollisionKey();
        };
    }
    return figure != nullptr;
}

void LevelConfigs::OnCollisionKey() {
    TBoxKey* key = tboxKey.Get();
    if (key) key->GetNode()->SetActive(false);
    if (UserDataComponent* user = ServiceHub::UserData()) user->AddOwnKey(lvId);
}

}  // namespace ww
