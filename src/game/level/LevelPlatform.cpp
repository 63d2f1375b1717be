#include "level/LevelPlatform.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "uikit/UIStage.h"
#include "uikit/UITransform.h"

namespace ww::levelplatform {

Vec2 WorldToUILocal(Engine& engine, const Camera& camera, Vec3 world, const UITransform& parent) {
#if WW_HAS_PLATFORM
    return UIStage::Of(engine).WorldToUILocal(camera, world, parent);
#else
    (void)engine;
    // Screen pixels, then the parent's own frame through its screen map (a child anchored at the
    // parent's pivot takes this as its anchored position).
    Vec3 s = camera.WorldToScreen(world);
    return parent.LocalToScreen().Inverse().Apply({s.x, s.y});
#endif
}

}  // namespace ww::levelplatform
