// The block that holds a catapult arm down through a fixed joint: puts the joint's body at the fixed
// angle on the first frame and again when the block is removed, so the arm is released from a known pose.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace ww {

class FixedJoint;

class CatapultBlocker : public Component {
    WW_COMPONENT(CatapultBlocker)
public:
    float fixedAngle = -90;
    Handle<FixedJoint> fixJoint;  // the own object's fixed joint when not set

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetBodyAngle();
};

}  // namespace ww
