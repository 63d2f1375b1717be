// A rectangle centred on the object (plus offset).
#pragma once

#include "engine/physics/Collider.h"

namespace ww {

class BoxCollider : public Collider {
    WW_COMPONENT(BoxCollider)
public:
    void Reflect(Reflector& r) override;
    // Width and height in local units.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s);

protected:
    void BuildParts(Vec2 scale, std::vector<Part>& out) const override;

private:
    Vec2 size{1, 1};
};

}  // namespace ww
