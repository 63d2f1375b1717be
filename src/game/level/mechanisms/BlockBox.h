// A box that closes a joint when touched and vanishes: the joint (a rope, a weld) is off until then.
#pragma once

#include "engine/Object.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

class Joint;

class BlockBox : public PhysicsTarget {
    WW_COMPONENT(BlockBox)
public:
    Handle<Joint> joint;

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;

    void RemoveBlock();
};

}  // namespace ww
