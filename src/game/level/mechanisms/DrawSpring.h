// Stretches a sliced or tiled spring sprite from its object to the body at the other end of its spring
// joint: by the distance, or by the height difference alone.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ww {

class SpringJoint;
class SpriteRenderer;

class DrawSpring : public Component {
    WW_COMPONENT(DrawSpring)
public:
    bool distanceByPosY = false;
    // Taken on the first frame.
    Handle<SpringJoint> springJoint;
    Handle<SpriteRenderer> spr;
    Vec2 sprSize;

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnLateFrame() override;
};

}  // namespace ww
