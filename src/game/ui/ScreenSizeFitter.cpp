/*
 * Turns the screen's aspect relative to the target into a centred viewport for the camera on the
 * same node.
 */
#include "ui/ScreenSizeFitter.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace ww {

Rect ScreenSizeFitter::ViewportFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return {0, 0, 1, 1};
    float a = (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / TargetAspect;
    // 1080 x 2400 gives a = 0.8: full width, 0.8 of the height, 0.1 left free above and below.
    if (a < 1) return {0, (1 - a) * 0.5f, 1, a};
    // A square screen gives width 0.5625 with 0.21875 free on each side.
    return {(1 - 1 / a) * 0.5f, 0, 1 / a, 1};
}

void ScreenSizeFitter::OnStart() {
    Camera* camera = GetNode()->Get<Camera>();
    if (!camera) {
        GetEngine().GetLog().Warning("ScreenSizeFitter on " + GetNode()->Path() +
                                     " has no camera beside it");
        return;
    }
    camera->viewport = ViewportFor(GetEngine().ScreenWidth(), GetEngine().ScreenHeight());
}

}  // namespace ww
