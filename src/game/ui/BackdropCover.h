// A backdrop picture that always fills the main camera's view. Levels and the game scene are drawn for a
// 9:16 screen; on a taller one the camera shows the whole width and more above and below, where a picture
// of the design's size would end in bare background colour. The picture grows, keeping its proportions and
// its centre, until it covers the view; it never shrinks below the size it was given.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class BackdropCover : public Component {
    WW_COMPONENT(BackdropCover)
public:
    void Reflect(Reflector& r) override;
    void OnStart() override;
    void OnLateFrame() override;

    // How much a picture of `picture` size must grow to cover a view of `view` size (at least 1).
    static float CoverScale(Vec2 picture, Vec2 view);

private:
    void Fit();
    Vec3 m_baseScale{1, 1, 1}, m_baseWorldScale{1, 1, 1};
    Vec2 m_view{-1, -1};
    bool m_started = false;
};

}  // namespace ww
