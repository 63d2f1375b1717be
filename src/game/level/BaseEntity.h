// The game's entity logic: places a shown entity from the EntityData it was shown with.
#pragma once

#include <memory>

#include "framework/EntityLogic.h"
#include "level/EntityData.h"

namespace ww {

class BaseEntity : public EntityLogic {
    WW_COMPONENT(BaseEntity)
public:
    // The data the entity was shown with; null when it came without any.
    const std::shared_ptr<EntityData>& Data() const { return m_data; }

    void OnShow(const std::any& userData) override;

private:
    std::shared_ptr<EntityData> m_data;
};

}  // namespace ww
