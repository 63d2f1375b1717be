// Keeps its object's world orientation from the first frame while its parent turns (a sign on a swinging
// arm, a label on a wheel).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class Billboard : public Component {
    WW_COMPONENT(Billboard)
public:
    Quat initRotation;

    void OnStart() override;
    // An object with colliders is turned back in physics steps, so the physics sees it every step the
    // same way; one that only draws is turned back after the frame's motion.
    void OnPhysicsStep() override;
    void OnLateFrame() override;

private:
    bool m_hasColliders = false;
};

}  // namespace ww
