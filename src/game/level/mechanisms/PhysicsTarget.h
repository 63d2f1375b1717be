// A target with physics: at creation it gives every live collider of its object tree one friction and
// bounciness (a material of its own for each), and optionally every live rigid body one gravity scale.
#pragma once

#include "level/mechanisms/TargetBase.h"

namespace ww {

struct PhysicsMat {
    float friction = 0;
    float bounciness = 0;
    void Reflect(Reflector& r);
};

class PhysicsTarget : public TargetBase {
    WW_COMPONENT(PhysicsTarget)
public:
    // Designer fields.
    bool useGravityScale = false;
    float gravityScale = 1;
    PhysicsMat pmat;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    // A removable target wears the removable look (RemovableMark) on its own object.
    void OnEnable() override;

    void SetPhysicsData(const PhysicsMat& dt);
};

}  // namespace ww
