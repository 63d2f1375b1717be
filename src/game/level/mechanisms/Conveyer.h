// A conveyor belt: a surface effector carries what lies on it, the end gears turn with the belt's speed and
// the belt's tread (the `_EffectTex` of its sprite's material, when it has one) runs along with it.
#pragma once

#include <vector>

#include "engine/Object.h"
#include "level/mechanisms/PhysicsTarget.h"

namespace ww {

class Material;
class Node;
class SurfaceEffector;

class Conveyer : public PhysicsTarget {
    WW_COMPONENT(Conveyer)
public:
    static constexpr float GearTurnSeconds = 10;  // a gear turns speed × 360° in this time

    // Designer fields.
    std::vector<Handle<Node>> gears;  // [0] left end, [1] right end
    float speed = 5;
    // Found on the own object at creation.
    Handle<SurfaceEffector> surface;

    void Reflect(Reflector& r) override;
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void SetSpeed(float s);

private:
    std::shared_ptr<Material> m_tread;
    float m_treadLength = 1;  // world units per repeat of the tread
};

}  // namespace ww
