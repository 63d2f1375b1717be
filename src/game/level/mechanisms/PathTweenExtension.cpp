/*
 * Builds a path tween from a getter and a setter that both reach the body through a handle.
 */
#include "level/mechanisms/PathTweenExtension.h"

#include "engine/Object.h"
#include "engine/TweenManager.h"
#include "engine/physics/RigidBody.h"

namespace ww {

TweenRef PathTweenExtension::DOPath(TweenManager& tweens, RigidBody* target, std::vector<Vec3> path, float duration,
                                    PathType pathType, PathMode, int resolution, const Color*) {
    if (!target || path.empty()) return {};
    PathOptions options;
    options.type = pathType;
    options.resolution = resolution < 2 ? 1 : resolution;
    // The lambdas outlive this call and perhaps the body; once it is gone the getter gives the
    // origin and the setter does nothing.
    Handle<RigidBody> body(target);
    auto get = [body]() -> Vec3 {
        RigidBody* b = body.Get();
        return b ? Vec3(b->Position()) : Vec3{};
    };
    auto set = [body](Vec3 p) {
        if (RigidBody* b = body.Get()) b->MovePosition({p.x, p.y});
    };
    // Owned by the body, so KillTarget on the body ends it.
    return tweens.Path(get, set, std::move(path), duration, options).BelongsTo(target);
}

}  // namespace ww
