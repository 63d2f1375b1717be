// Moves a rigid body along a polyline or curve as a tween: reads the body's position, sets it with
// kinematic moves, so the body pushes what it meets. Run it on the physics-step clock.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace ww {

class RigidBody;
class TweenManager;

// How the path is followed; the 2D physics uses x and y in every mode.
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };

class PathTweenExtension {
public:
    // An inactive handle when the body or the path is missing. resolution below 2 counts as 1.
    static TweenRef DOPath(TweenManager& tweens, RigidBody* target, std::vector<Vec3> path, float duration,
                           PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D,
                           int resolution = 10, const Color* gizmoColor = nullptr);
};

}  // namespace ww
