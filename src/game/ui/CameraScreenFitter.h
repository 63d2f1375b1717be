// Keeps a world camera in step with the screen adapter of the UI: on a screen relatively taller than
// the 1080 x 1920 design the whole design width stays in view (the picture grows above and below), on a
// relatively wider one the whole design height does (it grows at the sides). So world art and UI stay
// 100 design pixels to the unit on every screen and the scene is never cut at the sides. Scenes draw
// their backdrop large enough for both (the menu room is 14.4 x 24 units).
#pragma once

#include "engine/Component.h"

namespace ww {

class CameraScreenFitter : public Component {
    WW_COMPONENT(CameraScreenFitter)
public:
    // Half the design's size in world units (1080 x 1920 pixels at 100 pixels to the unit).
    float designHalfWidth = 5.4f, designHalfHeight = 9.6f;

    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnLateFrame() override;

    // The camera's half height for a screen; the design's own for a screen of no size.
    static float HalfHeightFor(float designHalfWidth, float designHalfHeight, int screenWidth,
                               int screenHeight);

private:
    void Fit();
    int m_width = -1, m_height = -1;
};

}  // namespace ww
