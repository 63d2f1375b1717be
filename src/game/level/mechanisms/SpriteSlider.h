// A bar drawn with sprites: its fill is scaled along x from 0 to 1, animated at a fixed pace.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace ww {

class Node;

class SpriteSlider : public Component {
    WW_COMPONENT(SpriteSlider)
public:
    // Designer fields.
    Handle<Node> fill;     // the child "fill" when not set
    float animSpeed = 2;   // bar units per second
    std::function<void(float)> onValueUpdate;
    std::function<void()> onValueComplete;

    void Reflect(Reflector& r) override;
    void OnCreate() override;

    void Reset();
    float Value() const { return value; }
    void SetValue(float v);

private:
    float value = 0;
    TweenRef m_anim;
};

}  // namespace ww
