// A rotation towards Euler angles, by one of the rotate modes.
#pragma once

#include <functional>

#include "engine/Math.h"
#include "tween/TweenBase.h"

namespace ww {

class RotateTween final : public TweenBase {
public:
    RotateTween(TweenManager& manager, std::function<Quat()> getter, std::function<void(Quat)> setter,
                Vec3 endDegrees, float duration, TurnMode mode);

    bool MakeFrom() override;

protected:
    void Begin() override;
    void Apply(int loop, double pos, bool fire) override;
    void OnRewind() override;

private:
    void Capture(Quat current);
    Quat ValueAt(float eased, int incrementalLoops) const;

    std::function<Quat()> m_getter;
    std::function<void(Quat)> m_setter;
    Vec3 m_endArg;
    TurnMode m_mode;
    // Fast and AddLocal work on quaternions, FullAngles on the angles.
    Quat m_startQ, m_endQ;
    Vec3 m_startE, m_endE;
    Vec3 m_axis{0, 0, 1};
    float m_angle = 0;  // AddLocal: degrees about m_axis
    bool m_fromSet = false;
};

}  // namespace ww
