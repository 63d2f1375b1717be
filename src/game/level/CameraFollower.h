// Trails a target after all updates: moves the camera's x and y part of the way towards the target
// (plus an offset) each frame, smooth times the frame time, clamped so a long frame never overshoots.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class Transform;

class CameraFollower : public Component {
    WW_COMPONENT(CameraFollower)
public:
    Handle<Node> target;
    float smooth = 20;
    Vec3 offset;

    void SetTarget(Transform* t);
    void Reflect(Reflector& r) override;
    void OnLateFrame() override;
};

}  // namespace ww
