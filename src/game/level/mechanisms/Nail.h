// A nail pops the targets of chosen tags that touch it (balloons, bubbles).
#pragma once

#include <string>
#include <vector>

#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

class Nail : public PhysicsTarget {
    WW_COMPONENT(Nail)
public:
    std::vector<std::string> canDestroyTag;

    void Reflect(Reflector& r) override;
    void OnTargetEnter(bool isTrigger, const TargetTouch& collision) override;
};

}  // namespace ww
