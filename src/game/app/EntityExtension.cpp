/*
 * Draws a fresh id, hands it to the entity service with the full prefab path, and returns it so
 * the caller can name the entity while it loads.
 */
#include "app/EntityExtension.h"

#include "app/PathUtil.h"

namespace ww {

int EntityExtension::entityId = 0;

int EntityExtension::ShowEntity(EntityService& entity, EntityService::LogicType logic,
                                const std::string& assetName, const std::string& groupName,
                                std::any userData) {
    int id = GenerateEntityId();
    entity.ShowEntity(id, std::move(logic), PathUtil::GetEntityPath(assetName), groupName,
                      std::move(userData));
    return id;
}

}  // namespace ww
