// A point moving along a path by its length: the ease shapes the fraction of the length travelled.
#pragma once

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "tween/TweenBase.h"

namespace ww {

class PathTween final : public TweenBase {
public:
    PathTween(TweenManager& manager, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
              std::vector<Vec3> waypoints, float duration, PathOptions options);

    // The point at a fraction of the length (clamped to [0, 1]); valid once started.
    Vec3 PointAt(float fraction) const;
    float Length() const { return m_lengths.empty() ? 0.0f : m_lengths.back(); }

protected:
    void Begin() override;
    void Apply(int loop, double pos, bool fire) override;
    void OnRewind() override;

private:
    void Build(Vec3 start);

    std::function<Vec3()> m_getter;
    std::function<void(Vec3)> m_setter;
    std::vector<Vec3> m_waypoints;
    PathOptions m_options;
    std::vector<Vec3> m_points;    // the path as followed: corners, or samples of the curve
    std::vector<float> m_lengths;  // length from the start to each point
};

}  // namespace ww
