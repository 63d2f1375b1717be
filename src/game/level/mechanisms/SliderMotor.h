// Shuttles a kinematic body: to a point and back, or along the children of a path root (there and back,
// or round a closed loop), each leg eased and advanced in physics steps, forever.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TweenEase.h"

namespace ww {

class Node;
class RigidBody;

class SliderMotor : public Component {
    WW_COMPONENT(SliderMotor)
public:
    // Designer fields.
    float spendTime = 5;  // seconds per leg
    bool usePath = false;
    bool pathLoop = false;
    Vec2 targetPoint;  // world point of the point mode
    Ease m_MoveEase = Ease::InOutSine;
    Handle<Node> pathRoot;
    // Got or added on the first frame.
    Handle<RigidBody> body;

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnDestroy() override;

    void MoveByPath();
};

}  // namespace ww
