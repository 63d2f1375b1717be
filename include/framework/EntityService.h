// Shows entities (prefab instances with an entity logic) in named groups. Showing is asynchronous: the
// asset is built on a later frame, every show gets a fresh copy, and ShowEntitySuccessEventArgs or
// ShowEntityFailureEventArgs reports the result with the caller's user data.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Node.h"
#include "framework/EntityLogic.h"
#include "framework/ResourceService.h"

namespace ww {

class Engine;
class EventService;

class Entity {
public:
    int Id() const { return m_id; }
    const std::string& AssetName() const { return m_assetName; }
    const std::string& GroupName() const { return m_groupName; }
    // Null once the object has been destroyed.
    Node* GetNode() const { return m_object.Get(); }
    EntityLogic* Logic() const { return m_logic.Get(); }

private:
    friend class EntityService;
    int m_id = 0;
    std::string m_assetName, m_groupName;
    Handle<Node> m_object;
    Handle<EntityLogic> m_logic;
};

class EntityService {
public:
    // Makes the logic component of a show; hooks is its HookMaskOf.
    struct LogicType {
        std::function<std::unique_ptr<EntityLogic>()> make;
        unsigned hooks = 0;
        const std::type_info* type = nullptr;
    };
    template <class T>
    static LogicType LogicOf() {
        return {[] { return std::unique_ptr<EntityLogic>(std::make_unique<T>()); }, HookMaskOf<T>(),
                &typeid(T)};
    }

    EntityService(Engine& engine, ResourceService& resources, EventService& events);
    ~EntityService();

    // parent: the object group objects are made under (it must be in a scene).
    void SetRoot(Node* parent) { m_root = parent; }
    bool AddEntityGroup(const std::string& name);
    bool HasEntityGroup(const std::string& name) const { return m_groups.count(name) > 0; }
    std::vector<std::string> GroupNames() const;
    Node* GroupObject(const std::string& name) const;

    // Starts showing. A logic of the given type already on the prefab root is used as it is, otherwise
    // one is added. An id already shown or loading, an unknown group or a missing asset fail the show.
    void ShowEntity(int entityId, LogicType logic, const std::string& assetName, const std::string& groupName,
                    std::any userData = {});
    template <class T>
    void ShowEntity(int entityId, const std::string& assetName, const std::string& groupName,
                    std::any userData = {}) {
        ShowEntity(entityId, LogicOf<T>(), assetName, groupName, std::move(userData));
    }
    // As ShowEntity, from prefab text that is not an asset file (a level made by a player): assetName
    // stands for the file in messages and in the entity's AssetName. The text is built on a later frame.
    void ShowEntityFromText(int entityId, LogicType logic, const std::string& assetName, std::string text,
                            const std::string& groupName, std::any userData = {});
    template <class T>
    void ShowEntityFromText(int entityId, const std::string& assetName, std::string text,
                            const std::string& groupName, std::any userData = {}) {
        ShowEntityFromText(entityId, LogicOf<T>(), assetName, std::move(text), groupName, std::move(userData));
    }
    // Hides a shown entity (OnHide, then its object goes at the end of the frame) or stops a show still
    // loading. False when the id is neither.
    bool HideEntity(int entityId, std::any userData = {});
    void HideAllLoadedEntities(std::any userData = {});
    void HideAllLoadingEntities();

    bool HasEntity(int entityId) const { return m_entities.count(entityId) > 0; }
    bool IsLoadingEntity(int entityId) const { return m_loading.count(entityId) > 0; }
    Entity* GetEntity(int entityId) const;
    // In show order.
    std::vector<Entity*> GetAllLoadedEntities() const;
    std::vector<int> GetAllLoadingEntityIds() const;

    void Update(float elapse, float realElapse);
    // Hides everything with isShutdown true and forgets the groups.
    void Shutdown();

private:
    struct Loading {
        uint64_t loadId = 0;
        std::string assetName, groupName;
    };
    void Complete(int entityId, LogicType logic, std::unique_ptr<Node> tree, float duration,
                  const std::any& userData);
    // True when the show cannot start (the failure is then reported on a later frame).
    bool Refused(int entityId, const LogicType& logic, const std::string& assetName, const std::string& groupName,
                 std::any& userData);
    ResourceService::Success<std::unique_ptr<Node>> CompletionOf(int entityId, LogicType logic);
    ResourceService::Failure FailureOf(int entityId, const std::string& groupName);
    void Fail(int entityId, const std::string& asset, const std::string& group, const std::string& error,
              const std::any& userData);
    void Hide(int entityId, bool isShutdown, const std::any& userData);

    Engine& m_engine;
    ResourceService& m_resources;
    EventService& m_events;
    Node* m_root = nullptr;
    std::map<std::string, Handle<Node>> m_groups;
    std::map<int, Loading> m_loading;
    std::map<int, std::unique_ptr<Entity>> m_entities;
    std::vector<int> m_order;  // shown ids, oldest first
};

}  // namespace ww
