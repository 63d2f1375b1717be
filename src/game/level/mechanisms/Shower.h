// A shower: its rain reaches down to the first solid thing below it (at most maxLen times its scale) and
// the wet zone, which puts out a fuse, reaches just as far. The rain's streak texture keeps its size while
// the sprite stretches.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace ww {

class Material;
class Node;

class Shower : public Component {
    WW_COMPONENT(Shower)
public:
    // Designer fields.
    Handle<Node> rain;   // the rain sprite, laid along its local x
    Handle<Node> water;  // the wet zone
    float maxLen = 10;
    // Taken on the first frame.
    std::shared_ptr<Material> rainMat;
    Vec2 texScale{-0.28f, 0.24f};

    void Reflect(Reflector& r) override;
    void OnStart() override;
    // The wet zone's collider moves with the rain, so the reach is measured in physics steps.
    void OnPhysicsStep() override;

    // Length of the rain now; 0 while the shower's scale is 0 or less.
    float Reach() const { return m_reach; }

private:
    void UpdateReach();
    float m_reach = 0;
};

}  // namespace ww
