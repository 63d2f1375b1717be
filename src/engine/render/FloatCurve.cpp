/*
 * Evaluates a piecewise linear curve whose keys may stand in any order, holding the end values
 * outside their range.
 */
#include "engine/FloatCurve.h"

#include "engine/Reflect.h"

namespace ww {

void FloatKey::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("value", value);
}

float FloatCurve::Evaluate(float t) const {
    // An empty curve is neutral when used as a multiplier.
    if (keys.empty()) return 1;
    const FloatKey* lo = nullptr;
    const FloatKey* hi = nullptr;
    for (const FloatKey& k : keys) {
        if (k.time <= t && (!lo || k.time >= lo->time)) lo = &k;
        if (k.time >= t && (!hi || k.time < hi->time)) hi = &k;
    }
    if (!lo) return hi->value;
    if (!hi) return lo->value;
    float span = hi->time - lo->time;
    // Keys (0, 2) and (1, 4) at t = 0.25 give 2.5. When t sits on a key the span is 0, and of
    // several keys at that time the last listed wins.
    return span <= 0 ? lo->value : Lerp(lo->value, hi->value, (t - lo->time) / span);
}

void FloatCurve::Reflect(Reflector& r) {
    r.List("keys", keys);
}

}  // namespace ww
