// A tween of one value through a getter and a setter.
#pragma once

#include <cmath>
#include <functional>

#include "engine/Math.h"
#include "tween/TweenBase.h"

namespace ww {

// How each value type interpolates, adds a relative offset and repeats an incremental loop.
template <class T>
struct TweenValueOps {
    // t is not clamped, so an ease that overshoots carries on past the end: from 0 to 10, t = 1.1
    // gives 11.
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    static T Offset(const T& start, const T& offset) { return start + offset; }
    // The value of an incremental loop number k: shifted by k whole runs.
    static T Shift(const T& v, const T& start, const T& end, int k) {
        // From 2 to 5, loop 2 is shifted by 6 and so runs from 8 to 11.
        return v + (end - start) * static_cast<float>(k);
    }
};

template <>
struct TweenValueOps<Quat> {
    static Quat Lerp(const Quat& a, const Quat& b, float t) { return Quat::Slerp(a, b, t); }
    // Multiplied on the right, so the offset turns about the start rotation's own axes.
    static Quat Offset(const Quat& start, const Quat& offset) { return (start * offset).Normalized(); }
    static Quat Shift(const Quat& v, const Quat& start, const Quat& end, int k) {
        // The turn of one run, taken k times about its own axis.
        Quat delta = (end * start.Inverse()).Normalized();
        // A quaternion and its negative are the same rotation; the one with w >= 0 turns at most
        // 180 degrees.
        if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
        // Rounding can push w just past 1, where acos gives NaN.
        float w = std::clamp(delta.w, -1.0f, 1.0f);
        float angle = 2.0f * std::acos(w) * kRad2Deg;
        Vec3 axis{delta.x, delta.y, delta.z};
        // Without a turn there is no axis to use, and a shift would change nothing.
        if (axis.Length() < 1e-6f) return v;
        // Whole turns are dropped in double precision, so late loops stay exact: 90 degrees taken
        // 5 times is 450, which becomes 90.
        double turned = std::fmod(static_cast<double>(angle) * k, 360.0);
        return (Quat::AngleAxis(static_cast<float>(turned), axis) * v).Normalized();
    }
};

template <class T>
class ValueTween final : public TweenBase {
public:
    ValueTween(TweenManager& manager, std::function<T()> getter, std::function<void(T)> setter, T end,
               float duration)
        : TweenBase(manager, duration),
          m_getter(std::move(getter)),
          m_setter(std::move(setter)),
          m_endArg(end) {}

    bool MakeFrom() override {
        // True even with a dead target, because false tells the caller that this kind of tween has
        // no From.
        if (TargetDead()) return true;
        T current = m_getter();
        // With a current value of 10 and an argument of 4 the tween runs from 4 to 10, or from 14
        // to 10 when relative.
        m_start = m_opts.relative ? Ops::Offset(current, m_endArg) : m_endArg;
        m_end = current;
        m_fromSet = true;
        m_setter(m_start);
        return true;
    }

protected:
    using Ops = TweenValueOps<T>;

    void Begin() override {
        // MakeFrom has already written the start value, so reading the getter again would lose the
        // real end.
        if (m_fromSet) return;
        m_start = m_getter();
        m_end = m_opts.relative ? Ops::Offset(m_start, m_endArg) : m_endArg;
    }

    void Apply(int loop, double pos, bool) override {
        // Advance checks the target of the root alone; a tween inside a sequence has to check its
        // own.
        if (TargetDead()) return;
        T v = Ops::Lerp(m_start, m_end, EasedFraction(loop, pos));
        if (m_opts.repeatMode == RepeatMode::Accumulate && loop > 0) v = Ops::Shift(v, m_start, m_end, loop);
        m_setter(v);
    }

    void OnRewind() override {
        // Before the start m_start may not have been read yet, and writing it would overwrite the
        // real value.
        if (m_started) m_setter(m_start);
    }

private:
    std::function<T()> m_getter;
    std::function<void(T)> m_setter;
    T m_endArg;
    T m_start{}, m_end{};
    bool m_fromSet = false;
};

}  // namespace ww
