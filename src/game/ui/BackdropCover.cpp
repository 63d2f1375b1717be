/*
 * Scales the node by one uniform factor, measured from the scales recorded at start, so repeated
 * fits never compound. Each late frame compares the camera's view with the last one fitted.
 */
#include "ui/BackdropCover.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Reflect.h"
#include "engine/RenderSystem.h"
#include "engine/SpriteRenderer.h"

namespace ww {

void BackdropCover::Reflect(Reflector&) {}

float BackdropCover::CoverScale(Vec2 picture, Vec2 view) {
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(picture.x > 0) || !(picture.y > 0) || !(view.x > 0) || !(view.y > 0)) return 1;
    // The larger ratio covers both axes: a 10.8 x 19.2 picture in a 10.8 x 24 view gives max(1, 1,
    // 1.25) = 1.25.
    return std::max({1.0f, view.x / picture.x, view.y / picture.y});
}

void BackdropCover::OnStart() {
    m_baseScale = GetTransform().LocalScale();
    m_baseWorldScale = GetTransform().WorldScale();
    m_started = true;
    Fit();
}

void BackdropCover::OnLateFrame() {
    if (m_started) Fit();
}

void BackdropCover::Fit() {
    Camera* camera = GetEngine().GetRender().MainCamera();
    auto* picture = GetNode()->Get<SpriteRenderer>();
    if (!camera || !picture) return;
    const Vec2 view{2 * camera->viewHalfHeight * camera->Aspect(), 2 * camera->viewHalfHeight};
    // Only a change of the view (a resized window, a rotated tablet) costs anything.
    if (std::fabs(view.x - m_view.x) < 1e-4f && std::fabs(view.y - m_view.y) < 1e-4f) return;
    m_view = view;
    const Rect local = picture->LocalBounds();
    // Must use the scale from the start; the current one would count earlier growth twice.
    const Vec2 size{std::fabs(local.width * m_baseWorldScale.x), std::fabs(local.height * m_baseWorldScale.y)};
    const float k = CoverScale(size, view);
    GetTransform().SetLocalScale({m_baseScale.x * k, m_baseScale.y * k, m_baseScale.z});
}

}  // namespace ww
