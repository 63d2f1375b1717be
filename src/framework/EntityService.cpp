/*
 * Shows prefabs as entities under named group nodes and drives their logic components. An id moves
 * from m_loading to m_entities when its prefab arrives, and Refused keeps a second show from
 * taking an id found in either. m_order holds the ids of m_entities in the order they were shown,
 * so a change to one needs the same change to the other. Hooks and event handlers run in the
 * middle of these methods and may call back in, so records are taken out before such calls and
 * loops over shown entities walk a copy of the ids.
 */
#include "framework/EntityService.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "framework/FrameworkEvents.h"
#include "framework/ResourceService.h"

namespace ww {

// 0 stands for no entity: before the logic is tied to one in Complete, and again after Hide has
// cut the tie.
int EntityLogic::EntityId() const {
    return m_entity ? m_entity->Id() : 0;
}

EntityService::EntityService(Engine& engine, ResourceService& resources, EventService& events)
    : m_engine(engine), m_resources(resources), m_events(events) {}

EntityService::~EntityService() {
    Shutdown();
}

// Refuses an empty name, a name already in use, and any name while there is no root node to hang
// the group on.
bool EntityService::AddEntityGroup(const std::string& name) {
    if (name.empty() || HasEntityGroup(name) || !m_root) return false;
    Node* g = m_root->GetScene()->CreateObject("Entity Group - " + name, m_root);
    m_groups[name] = Handle<Node>(g);
    return true;
}

std::vector<std::string> EntityService::GroupNames() const {
    std::vector<std::string> out;
    for (auto& [n, g] : m_groups)
        out.push_back(n);
    return out;
}

Node* EntityService::GroupObject(const std::string& name) const {
    auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.Get();
}

void EntityService::Fail(int entityId, const std::string& asset, const std::string& group,
                         const std::string& error, const std::any& userData) {
    m_engine.GetLog().Error("cannot show entity " + std::to_string(entityId) + " from " + asset + ": " +
                            error);
    auto* e = m_events.Acquire<ShowEntityFailureEventArgs>();
    e->entityId = entityId;
    e->entityAssetName = asset;
    e->entityGroupName = group;
    e->errorMessage = error;
    e->userData = userData;
    m_events.FireNow(this, e);
}

// Takes userData only when it refuses; otherwise the caller still has it to pass on to the load.
bool EntityService::Refused(int entityId, const LogicType& logic, const std::string& assetName,
                            const std::string& groupName, std::any& userData) {
    std::string refusal;
    if (HasEntity(entityId) || IsLoadingEntity(entityId))
        refusal = "entity id " + std::to_string(entityId) + " is already shown or loading";
    else if (!HasEntityGroup(groupName))
        refusal = "no entity group \"" + groupName + "\"";
    else if (!logic.make)
        refusal = "no entity logic type given";
    if (refusal.empty()) return false;
    // Reported on a later frame like any other outcome of a show.
    m_resources.Defer([this, entityId, assetName, groupName, refusal, ud = std::move(userData)] {
        Fail(entityId, assetName, groupName, refusal, ud);
    });
    return true;
}

void EntityService::ShowEntity(int entityId, LogicType logic, const std::string& assetName,
                               const std::string& groupName, std::any userData) {
    if (Refused(entityId, logic, assetName, groupName, userData)) return;
    // Complete and the failure handler erase this record, so the loader must call them only after
    // it has returned the id stored through the reference below.
    Loading& l = m_loading[entityId];
    l.assetName = assetName;
    l.groupName = groupName;
    l.loadId = m_resources.LoadPrefab(assetName, CompletionOf(entityId, logic), FailureOf(entityId, groupName),
                                      std::move(userData));
}

void EntityService::ShowEntityFromText(int entityId, LogicType logic, const std::string& assetName, std::string text,
                                       const std::string& groupName, std::any userData) {
    if (Refused(entityId, logic, assetName, groupName, userData)) return;
    Loading& l = m_loading[entityId];
    l.assetName = assetName;
    l.groupName = groupName;
    l.loadId = m_resources.LoadPrefabText(assetName, std::move(text), CompletionOf(entityId, logic),
                                          FailureOf(entityId, groupName), std::move(userData));
}

ResourceService::Success<std::unique_ptr<Node>> EntityService::CompletionOf(int entityId, LogicType logic) {
    return [this, entityId, logic](const std::string&, std::unique_ptr<Node> tree, float duration, const std::any& ud) {
        Complete(entityId, logic, std::move(tree), duration, ud);
    };
}

ResourceService::Failure EntityService::FailureOf(int entityId, const std::string& groupName) {
    return [this, entityId, groupName](const std::string& asset, LoadStatus, const std::string& error,
                                       const std::any& ud) {
        // Erased before the event fires, so a handler may show the same id again at once.
        m_loading.erase(entityId);
        Fail(entityId, asset, groupName, error, ud);
    };
}

void EntityService::Complete(int entityId, LogicType logic, std::unique_ptr<Node> tree, float duration,
                             const std::any& userData) {
    auto it = m_loading.find(entityId);
    if (it == m_loading.end()) return;  // hidden while loading
    Loading l = std::move(it->second);
    m_loading.erase(it);
    // Looked up again by name, because the group found when the show was asked for may have gone
    // during the load.
    Node* group = GroupObject(l.groupName);
    if (!group)
        return Fail(entityId, l.assetName, l.groupName, "entity group \"" + l.groupName + "\" is gone",
                    userData);

    EntityLogic* existing = nullptr;
    // A prefab may bring its own logic component, set up in the asset; that one is used instead of
    // attaching a second. Only the components of the tree's top node are looked at, and the type
    // must match exactly: a class derived from the wanted one does not count.
    for (size_t i = 0; i < tree->ComponentCount() && !existing; ++i) {
        Component* c = tree->ComponentAt(i);
        if (logic.type && typeid(*c) == *logic.type) existing = static_cast<EntityLogic*>(c);
    }
    EntityLogic* logicComp = existing;
    if (!logicComp) logicComp = static_cast<EntityLogic*>(tree->AttachComponent(logic.make(), logic.hooks));

    auto entity = std::make_unique<Entity>();
    entity->m_id = entityId;
    entity->m_assetName = l.assetName;
    entity->m_groupName = l.groupName;
    // A plain pointer into the entity that m_entities will own, so Hide has to clear it before the
    // entity is freed.
    logicComp->m_entity = entity.get();
    Node* go = group->AddChild(std::move(tree));
    entity->m_object = Handle<Node>(go);
    entity->m_logic = Handle<EntityLogic>(logicComp);
    Entity* raw = entity.get();
    // Registered before the hooks run, so that OnInit and OnShow can already look the entity up by
    // id or hide it.
    m_entities[entityId] = std::move(entity);
    m_order.push_back(entityId);

    // OnInit may destroy its own component; the handle then turns false and OnShow is skipped.
    HandleBase alive(logicComp);
    logicComp->OnInit(userData);
    if (alive) logicComp->OnShow(userData);
    if (!HasEntity(entityId)) return;  // hidden by its own hooks
    auto* e = m_events.Acquire<ShowEntitySuccessEventArgs>();
    e->entity = raw;
    e->duration = duration;
    e->userData = userData;
    m_events.FireNow(this, e);
}

// Ends one show. The entity leaves the map and the order first, so a nested hide of the same id
// from OnHide finds nothing and returns, while the local pointer keeps the object alive until the
// event has been filled from its names.
void EntityService::Hide(int entityId, bool isShutdown, const std::any& userData) {
    auto it = m_entities.find(entityId);
    if (it == m_entities.end()) return;
    std::unique_ptr<Entity> entity = std::move(it->second);
    m_entities.erase(it);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), entityId), m_order.end());
    if (EntityLogic* logic = entity->Logic()) {
        logic->OnHide(isShutdown, userData);
        // Cut only after OnHide, which can therefore still read its entity's id.
        logic->m_entity = nullptr;
    }
    if (Node* go = entity->GetNode()) m_engine.Destroy(go);
    if (isShutdown) return;
    auto* e = m_events.Acquire<HideEntityCompleteEventArgs>();
    e->entityId = entityId;
    e->entityAssetName = entity->m_assetName;
    e->entityGroupName = entity->m_groupName;
    e->userData = userData;
    m_events.Fire(this, e);
}

// True when there was something to hide. An id still loading is only cancelled: no logic exists
// yet, so neither OnHide nor the hide event follows. An unknown id gives false.
bool EntityService::HideEntity(int entityId, std::any userData) {
    if (auto l = m_loading.find(entityId); l != m_loading.end()) {
        m_resources.CancelLoad(l->second.loadId);
        m_loading.erase(l);
        return true;
    }
    if (!HasEntity(entityId)) return false;
    Hide(entityId, false, userData);
    return true;
}

void EntityService::HideAllLoadedEntities(std::any userData) {
    // Hide edits m_order, hence the copy. The last shown goes first: ids shown as 3, 7, 5 are
    // hidden as 5, 7, 3.
    std::vector<int> ids = m_order;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        Hide(*it, false, userData);
}

void EntityService::HideAllLoadingEntities() {
    for (auto& [id, l] : m_loading)
        m_resources.CancelLoad(l.loadId);
    m_loading.clear();
}

Entity* EntityService::GetEntity(int entityId) const {
    auto it = m_entities.find(entityId);
    return it == m_entities.end() ? nullptr : it->second.get();
}

std::vector<Entity*> EntityService::GetAllLoadedEntities() const {
    std::vector<Entity*> out;
    for (int id : m_order)
        out.push_back(GetEntity(id));
    return out;
}

std::vector<int> EntityService::GetAllLoadingEntityIds() const {
    std::vector<int> out;
    for (auto& [id, l] : m_loading)
        out.push_back(id);
    return out;
}

// Runs in the order of showing. An entity shown by a hook during this pass waits for the next one,
// and one hidden during it is passed over, as its id no longer finds anything.
void EntityService::Update(float elapse, float realElapse) {
    std::vector<int> ids = m_order;
    for (int id : ids) {
        Entity* e = GetEntity(id);
        if (!e) continue;
        EntityLogic* logic = e->Logic();
        if (!logic) {
            // Destroyed from outside (its scene went away): the show is over.
            m_entities.erase(id);
            m_order.erase(std::remove(m_order.begin(), m_order.end(), id), m_order.end());
            continue;
        }
        if (logic->IsLive()) logic->OnUpdate(elapse, realElapse);
    }
}

// Loads are cancelled first so that none completes into a group about to go, then entities are
// hidden while their groups still stand, and the groups go last. Calling it again does no harm:
// the destructor repeats it on emptied lists.
void EntityService::Shutdown() {
    HideAllLoadingEntities();
    std::vector<int> ids = m_order;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        Hide(*it, true, {});
    for (auto& [n, g] : m_groups)
        if (g) m_engine.Destroy(g.Get());
    m_groups.clear();
}

}  // namespace ww
