/*
 * Shows effects as entities and takes them away again once their kill time has passed. ShowLooping
 * passes a kill time of -1, which OnShow reads as endless, so such an effect stays until something
 * hides it, for instance HideShown with its id. OnShow prepares the state for one showing, and
 * OnUpdate then counts the time against it.
 */
#include "level/EffectEntity.h"

#include <memory>
#include <vector>

#include "app/Const.h"
#include "app/EntityExtension.h"
#include "app/ServiceHub.h"
#include "engine/Node.h"
#include "engine/ParticleRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "framework/EntityService.h"
#include "framework/FrameworkLog.h"

namespace ww {

int EffectEntity::ShowLooping(const std::string& asset, Vec3 position, Vec3 scale, Quat rotation, bool overScreens) {
    EntityService* entity = ServiceHub::Entity();
    if (!entity) return -1;
    auto data = std::make_shared<EffectData>(-1.0f);
    data->Position = position;
    data->Scale = scale;
    data->Rotation = rotation;
    data->OverUI = overScreens;
    return EntityExtension::ShowEntity<EffectEntity>(*entity, asset, std::string(Const::EntityGroup::Effect),
                                                     std::shared_ptr<EntityData>(data));
}

// An effect still loading is hidden too, so it does not appear later. The id becomes -1 in every
// case, which makes a second call harmless.
void EffectEntity::HideShown(int& id) {
    EntityService* entity = ServiceHub::Entity();
    if (entity && id >= 0 && (entity->HasEntity(id) || entity->IsLoadingEntity(id))) entity->HideEntity(id);
    id = -1;
}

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
    // The cast gives null both for missing data and for data of another type.
    effectDt = std::dynamic_pointer_cast<EffectData>(Data());
    timeTag = 0;
    if (!effectDt) {
        // Every caller passes an EffectData; an effect without one would never go, so it goes at once.
        if (FrameworkLog* log = ServiceHub::Log())
            log->Error("effect {0} was shown without its effect data; hiding it",
                       GetEntity() ? GetEntity()->AssetName() : std::string("?"));
        isLoop = false;
        return;
    }
    isLoop = effectDt->KillTime < 0;
    std::vector<Renderer*> renderers;
    GetNode()->FindAllInSubtree(renderers, true);
    // Both layers are tested because an earlier showing may have left a renderer on the other one.
    // Renderers on any other layer keep theirs.
    for (Renderer* r : renderers)
        if (r->sortingLayer == kLayerEffect || r->sortingLayer == kLayerOverUI)
            r->sortingLayer = effectDt->OverUI ? kLayerOverUI : kLayerEffect;
}

void EffectEntity::OnUpdate(float elapse, float) {
    if (isLoop) return;
    timeTag += elapse;
    float kill = effectDt ? effectDt->KillTime : 0;
    // With a kill time of 2 and steps of 0.5, the fourth update reaches exactly 2 and keeps the
    // effect; the fifth, at 2.5, hides it. Without data the first update hides it.
    if (timeTag > kill || !effectDt) {
        if (EntityService* entity = ServiceHub::Entity()) entity->HideEntity(EntityId());
    }
}

}  // namespace ww
