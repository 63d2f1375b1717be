// The open parameter of every entity the game shows: its kind and where it is placed. Shown entities get
// it as a std::shared_ptr<EntityData> in their user data (an EffectData for effects).
#pragma once

#include <any>
#include <memory>

#include "engine/Math.h"

namespace ww {

enum class EntityType { Level = 0, Effect = 1 };

class EntityDataBase {
public:
    explicit EntityDataBase(EntityType typeId) : m_TypeId(typeId) {}
    virtual ~EntityDataBase() = default;

    EntityType TypeId() const { return m_TypeId; }
    Vec3 Position = Vec3{0, 0, 0};
    Quat Rotation = Quat::Identity();
    Vec3 Scale = Vec3::One();

private:
    EntityType m_TypeId;
};

class EntityData : public EntityDataBase {
public:
    explicit EntityData(EntityType typeId) : EntityDataBase(typeId) {}

    // The record in a show's user data; null when it holds none.
    static std::shared_ptr<EntityData> From(const std::any& userData) {
        if (auto* p = std::any_cast<std::shared_ptr<EntityData>>(&userData)) return *p;
        return nullptr;
    }
};

class EffectData : public EntityData {
public:
    // killTime in seconds of game time; negative: the effect loops until its owner hides it.
    explicit EffectData(float killTime) : EntityData(EntityType::Effect), KillTime(killTime) {}
    float KillTime;
    // Drawn over the screens (the sorting layer "OverUI") instead of in the world's "Effect" layer: a
    // celebration over a result or unlock panel. Its owner hides it while another form covers it.
    bool OverUI = false;
};

}  // namespace ww
