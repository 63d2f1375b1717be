// Keeps an object of the demo scene moving with tweens: a spin, a bob and a pulse, each optional.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class DemoMotion : public Component {
    WW_COMPONENT(DemoMotion)
public:
    float spinDegrees = 0;   // turned about z per spin (negative: clockwise)
    float spinSeconds = 0;   // 0: no spin
    Vec2 bob;                // offset travelled there and back
    float bobSeconds = 0;    // one way; 0: no bob
    float pulseScale = 1;    // scale reached at the top of a pulse
    float pulseSeconds = 0;  // one way; 0: no pulse

    void Reflect(Reflector& r) override;
    void OnStart() override;
};

}  // namespace ww
