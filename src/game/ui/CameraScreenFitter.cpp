/*
 * Sets the half height of the camera on the same node at start, and again when a late frame finds
 * the screen size changed.
 */
#include "ui/CameraScreenFitter.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"

namespace ww {

void CameraScreenFitter::Reflect(Reflector& r) {
    r.Field("designHalfWidth", designHalfWidth);
    r.Field("designHalfHeight", designHalfHeight);
}

float CameraScreenFitter::HalfHeightFor(float halfWidth, float halfHeight, int screenWidth,
                                        int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || halfWidth <= 0 || halfHeight <= 0) return halfHeight;
    float aspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // halfWidth / aspect is the half height that just shows the design width: 1080 x 2400 has
    // aspect 0.45 and gives max(9.6, 12) = 12.
    return std::max(halfHeight, halfWidth / aspect);
}

void CameraScreenFitter::OnStart() {
    Fit();
}

void CameraScreenFitter::OnLateFrame() {
    // A window can be resized at any time; only a change costs anything.
    if (GetEngine().ScreenWidth() != m_width || GetEngine().ScreenHeight() != m_height) Fit();
}

void CameraScreenFitter::Fit() {
    // Recorded before the camera lookup, so a node without a camera does not try again every
    // frame.
    m_width = GetEngine().ScreenWidth();
    m_height = GetEngine().ScreenHeight();
    Camera* camera = GetNode()->Get<Camera>();
    if (!camera) return;
    camera->viewport = {0, 0, 1, 1};
    camera->viewHalfHeight = HalfHeightFor(designHalfWidth, designHalfHeight, m_width, m_height);
}

}  // namespace ww
