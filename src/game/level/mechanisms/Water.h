// A water area the fuse is carried into. Sits beside the engine's water body (which lifts and slows what
// falls in and ripples its surface): it plays the entry sound for targets and throws a splash effect
// where a body comes down fast.
#pragma once

#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

class Water : public PhysicsTarget {
    WW_COMPONENT(Water)
public:
    static constexpr float SplashSpeed = -2;  // units/s; a body falling at least this fast splashes

    // Designer field: height of the splash above the surface.
    float sprayOffsetY = 0.5f;
    // World y of the still surface, taken on the first frame.
    float sprayPosY = 0;

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;

    void Spray(float posX);
};

}  // namespace ww
