/*
 * Holds friction and bounciness within range: a non-finite value becomes 0.4 or 0 respectively,
 * friction 1.7 stays, bounciness 1.7 becomes 1, and negatives become 0.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>
#include <cmath>

namespace ww {

PhysicsMaterial::PhysicsMaterial(float friction, float bounciness)
    : m_friction(std::isfinite(friction) ? std::max(friction, 0.0f) : 0.4f),
      m_bounciness(std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f) {}

const std::shared_ptr<const PhysicsMaterial>& PhysicsMaterial::Default() {
    static const std::shared_ptr<const PhysicsMaterial> material = std::make_shared<PhysicsMaterial>();
    return material;
}

}  // namespace ww
