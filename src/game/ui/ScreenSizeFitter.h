// On a camera: keeps the picture at 9:16 on any screen, with bars above and below on a narrower screen
// and left and right on a wider one. Decided once, on its first frame.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class ScreenSizeFitter : public Component {
    WW_COMPONENT(ScreenSizeFitter)
public:
    static constexpr float TargetAspect = 0.5625f;  // 9:16

    void OnStart() override;
    // The viewport (normalized, bottom-left origin) for a screen of that many pixels.
    static Rect ViewportFor(int screenWidth, int screenHeight);
};

}  // namespace ww
