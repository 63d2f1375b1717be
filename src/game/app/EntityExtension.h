// Showing entities with ids that are unique for the whole process: 1, 2, 3 ... in the order of
// showing, never reused, not even across framework restarts.
#pragma once

#include <any>
#include <string>

#include "framework/EntityService.h"

namespace ww {

class EntityExtension {
public:
    // The last id handed out.
    static int entityId;

    static int GenerateEntityId() { return ++entityId; }
    // Starts showing the asset "Prefabs/Entity/{name}.prefab" in the group with a fresh id and returns
    // the id at once; the show completes on a later frame (or fails through the entity service's event).
    static int ShowEntity(EntityService& entity, EntityService::LogicType logic, const std::string& assetName,
                          const std::string& groupName, std::any userData = {});
    template <class T>
    static int ShowEntity(EntityService& entity, const std::string& assetName, const std::string& groupName,
                          std::any userData = {}) {
        return ShowEntity(entity, EntityService::LogicOf<T>(), assetName, groupName, std::move(userData));
    }
};

}  // namespace ww
