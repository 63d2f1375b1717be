// The behaviour of a shown entity: a component on the entity's root object whose hooks the entity
// service calls (OnInit once, OnShow after it, OnUpdate each frame while shown, OnHide before it goes).
#pragma once

#include <any>

#include "engine/Component.h"

namespace ww {

class Entity;

class EntityLogic : public Component {
public:
    Entity* GetEntity() const { return m_entity; }
    int EntityId() const;

    virtual void OnInit(const std::any& /*userData*/) {}
    virtual void OnShow(const std::any& /*userData*/) {}
    // isShutdown is true when the whole framework is going away (quit or restart).
    virtual void OnHide(bool /*isShutdown*/, const std::any& /*userData*/) {}
    // elapse is scaled game time, realElapse wall time, in seconds.
    virtual void OnUpdate(float /*elapse*/, float /*realElapse*/) {}

private:
    friend class EntityService;
    Entity* m_entity = nullptr;
};

}  // namespace ww
