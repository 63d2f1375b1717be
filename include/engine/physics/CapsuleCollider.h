// A rectangle with round ends: size is the whole extent, the ends are half circles across the
// shorter side. A capsule no longer than it is wide is a circle.
#pragma once

#include "engine/physics/Collider.h"

namespace ww {

enum class CapsuleDirection { Vertical, Horizontal };

class CapsuleCollider : public Collider {
    WW_COMPONENT(CapsuleCollider)
public:
    void Reflect(Reflector& r) override;
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s);
    // Which way the long side runs.
    CapsuleDirection Direction() const { return direction; }
    void SetDirection(CapsuleDirection d);

protected:
    void BuildParts(Vec2 scale, std::vector<Part>& out) const override;

private:
    Vec2 size{0.5f, 1};
    CapsuleDirection direction = CapsuleDirection::Vertical;
};

}  // namespace ww
