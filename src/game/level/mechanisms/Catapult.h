// A catapult arm: set to its fixed angle on the first frame; the level's joints and springs do the rest.
#pragma once

#include "engine/Component.h"

namespace ww {

class Catapult : public Component {
    WW_COMPONENT(Catapult)
public:
    float fixedAngle = -90;  // degrees about z

    void Reflect(Reflector& r) override;
    void OnStart() override;
};

}  // namespace ww
