// Friction and bounciness of a collider's surface. A material never changes once made, so one can be
// shared by many colliders; to change a surface, give its collider a new material.
#pragma once

#include <memory>

namespace ww {

class PhysicsMaterial {
public:
    // Friction >= 0 (0 is ice); bounciness in [0, 1] (1 keeps the whole speed). Out-of-range values clamp.
    explicit PhysicsMaterial(float friction = 0.4f, float bounciness = 0.0f);

    float Friction() const { return m_friction; }
    float Bounciness() const { return m_bounciness; }

    // What a collider uses until it is given one (friction 0.4, no bounce).
    static const std::shared_ptr<const PhysicsMaterial>& Default();

private:
    float m_friction;
    float m_bounciness;
};

using SharedMaterial = std::shared_ptr<const PhysicsMaterial>;

}  // namespace ww
