// Chooses a root canvas's scale factor from the screen size, so that screens are designed once at the
// reference resolution.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class UIScaler : public Component {
    WW_COMPONENT(UIScaler)
public:
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    // For ConstantPixelSize: canvas units to pixels.
    float scaleFactor = 1;
    Vec2 designSize{1080, 1920};
    // 0 follows the screen width, 1 the height; between, a blend in log space (so 0.5 treats a screen
    // twice as wide and half as high as the reference like the reference itself).
    float widthOrHeight = 0;

    void Reflect(Reflector& r) override;
    float ComputeScale(int screenW, int screenH) const;
};

}  // namespace ww
