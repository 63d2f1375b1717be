/*
 * Prepares an effect's particle systems, then times each show and hides the entity when its time
 * is up. OnShow takes the kill time from the EffectData and restarts the clock that OnUpdate
 * advances.
 */
#include "level/EffectEntity.h"

#include <vector>

#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/ParticleRenderer.h"
#include "engine/ParticleSystem.h"
#include "framework/EntityService.h"
#include "framework/FrameworkLog.h"

namespace ww {

void EffectEntity::OnInit(const std::any& userData) {
    BaseEntity::OnInit(userData);
    std::vector<ParticleSystem*> systems;
    GetNode()->FindAllInSubtree(systems);
    for (ParticleSystem* ps : systems) {
        ps->scalingMode = ParticleScalingMode::Tree;
        ParticleRenderer* r = ps->GetRenderer();
        if (r && r->Enabled()) r->SetSortingLayer("Effect");
    }
}

void EffectEntity::OnShow(const std::any& userData) {
    BaseEntity::OnShow(userData);
    // The cast gives null both when there is no data and when the data is of another kind.
    effectDt = std::dynamic_pointer_cast<EffectData>(Data());
    timeTag = 0;
    if (!effectDt) {
        // Every caller passes an EffectData; an effect without one would never go, so it goes at once.
        if (FrameworkLog* log = ServiceHub::Log())
            log->Error("effect {0} was shown without its effect data; hiding it",
                       GetEntity() ? GetEntity()->AssetName() : std::string("?"));
        // A value of true left from an earlier looping show would make OnUpdate return before it
        // hides the entity.
        isLoop = false;
        return;
    }
    isLoop = effectDt->KillTime < 0;
}

void EffectEntity::OnUpdate(float elapse, float) {
    if (isLoop) return;
    timeTag += elapse;
    float kill = effectDt ? effectDt->KillTime : 0;
    // The comparison is strict: a kill time of 0 hides the effect on the first update with a
    // positive elapse.
    if (timeTag > kill || !effectDt) {
        if (EntityService* entity = ServiceHub::Entity()) entity->HideEntity(EntityId());
    }
}

}  // namespace ww
