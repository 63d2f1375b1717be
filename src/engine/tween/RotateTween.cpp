/*
 * Turns a rotation by blending quaternions, by blending Euler angles or by turning about a fixed
 * axis. Capture fills the fields of the chosen mode from the current rotation and ValueAt reads
 * those same fields, so their switches must agree. Begin captures once the delay has passed,
 * unless MakeFrom has done it already.
 */
#include "tween/RotateTween.h"

#include <cmath>

#include "tween/ValueTween.h"

namespace ww {

namespace {

// k whole runs of `delta` degrees, reduced to one turn so endless spins keep their precision.
float Turns(float delta, int k) {
    // Five runs of 90 give 450, reduced to 90; fmod keeps the sign, so backward spins stay
    // backward.
    return static_cast<float>(std::fmod(static_cast<double>(delta) * k, 360.0));
}

}  // namespace

RotateTween::RotateTween(TweenManager& manager, std::function<Quat()> getter,
                         std::function<void(Quat)> setter, Vec3 endDegrees, float duration, TurnMode mode)
    : TweenBase(manager, duration),
      m_getter(std::move(getter)),
      m_setter(std::move(setter)),
      m_endArg(endDegrees),
      m_mode(mode) {}

void RotateTween::Capture(Quat current) {
    switch (m_mode) {
        case TurnMode::Shortest:
            m_startQ = current;
            m_endQ = m_opts.relative ? (current * Quat::Euler(m_endArg)).Normalized() : Quat::Euler(m_endArg);
            break;
        case TurnMode::FullAngles:
            // Angles are kept unreduced, so an end of 720 from 0 makes two full turns.
            m_startE = current.EulerAngles();
            m_endE = m_opts.relative ? m_startE + m_endArg : m_endArg;
            break;
        case TurnMode::AddLocal:
            m_startQ = current;
            // The vector's length is the angle and its direction the axis: (30, 40, 0) is 50
            // degrees about (0.6, 0.8, 0). A zero vector keeps the default axis and avoids
            // dividing by zero.
            m_angle = m_endArg.Length();
            if (m_angle > 0) m_axis = m_endArg / m_angle;
            break;
    }
}

void RotateTween::Begin() {
    // After MakeFrom the getter would return the "from" value already shown, and capturing again
    // would lose the real end.
    if (!m_fromSet) Capture(m_getter());
}

bool RotateTween::MakeFrom() {
    if (TargetDead()) return true;
    Capture(m_getter());
    switch (m_mode) {
        case TurnMode::Shortest:
            std::swap(m_startQ, m_endQ);
            break;
        case TurnMode::FullAngles:
            std::swap(m_startE, m_endE);
            break;
        case TurnMode::AddLocal:
            // Start turned by the angle and turn back.
            m_startQ = (m_startQ * Quat::AngleAxis(m_angle, m_axis)).Normalized();
            // Turning about an axis leaves that axis in place, so the negated angle leads exactly
            // back to the captured rotation.
            m_angle = -m_angle;
            break;
    }
    m_fromSet = true;
    // Shows the "from" value at once instead of after the delay.
    m_setter(ValueAt(0, 0));
    return true;
}

Quat RotateTween::ValueAt(float e, int k) const {
    switch (m_mode) {
        case TurnMode::Shortest: {
            Quat q = Quat::Slerp(m_startQ, m_endQ, e);
            return k > 0 ? TweenValueOps<Quat>::Shift(q, m_startQ, m_endQ, k) : q;
        }
        case TurnMode::FullAngles: {
            Vec3 d = m_endE - m_startE;
            Vec3 a = m_startE + d * e;
            if (k > 0) a += Vec3{Turns(d.x, k), Turns(d.y, k), Turns(d.z, k)};
            return Quat::Euler(a);
        }
        case TurnMode::AddLocal: {
            float angle = m_angle * e + (k > 0 ? Turns(m_angle, k) : 0.0f);
            return (m_startQ * Quat::AngleAxis(angle, m_axis)).Normalized();
        }
    }
    return m_startQ;
}

void RotateTween::Apply(int loop, double pos, bool) {
    if (TargetDead()) return;
    // Outside Accumulate k stays 0, so loops add no extra turn.
    int k = m_opts.repeatMode == RepeatMode::Accumulate ? loop : 0;
    m_setter(ValueAt(EasedFraction(loop, pos), k));
}

void RotateTween::OnRewind() {
    if (m_started) m_setter(ValueAt(0, 0));
}

}  // namespace ww
