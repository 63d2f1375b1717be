/*
 * Keeps the EntityData a show came with and copies its placement to the transform, which stays
 * untouched when there is none.
 */
#include "level/BaseEntity.h"

#include "engine/Transform.h"

namespace ww {

void BaseEntity::OnShow(const std::any& userData) {
    EntityLogic::OnShow(userData);
    m_data = EntityData::From(userData);
    if (!m_data) return;
    Transform& t = GetTransform();
    t.SetPosition(m_data->Position);
    t.SetRotation(m_data->Rotation);
    t.SetLocalScale(m_data->Scale);
}

}  // namespace ww
