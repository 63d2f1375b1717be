// A body frozen in place (static) until anything touches it; then it takes its designed body type for good.
#pragma once

#include "engine/Object.h"
#include "engine/physics/RigidBody.h"
#include "level/mechanisms/TargetBase.h"

namespace ww {

class Blocker : public TargetBase {
    WW_COMPONENT(Blocker)
public:
    Handle<RigidBody> rbody;  // own body, taken at creation
    BodyType initType = BodyType::Dynamic;

    void OnCreate() override;
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;
};

}  // namespace ww
