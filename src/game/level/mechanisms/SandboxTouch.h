// Lets a designer play a mechanism's sandbox scene by hand: a released tap (or click) on a removable piece
// removes it, as taps do in a level, without the level's countdown or hint recording.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class PhysicsTarget;

class SandboxTouch : public Component {
    WW_COMPONENT(SandboxTouch)
public:
    void OnFrame() override;
    // The first target under a screen point (pixels from the top left), in the order of the physics query.
    PhysicsTarget* TargetAt(Vec2 screenPos) const;
};

}  // namespace ww
