#include "engine/ColorGradient.h"

#include "engine/Reflect.h"

namespace ww {

void ColorKey::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("color", color);
}

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    // Keys are few (a handful); a scan beats keeping them sorted against designer edits.
    const ColorKey* lo = nullptr;
    const ColorKey* hi = nullptr;
    for (const ColorKey& k : keys) {
        if (k.time <= t && (!lo || k.time >= lo->time)) lo = &k;
        if (k.time >= t && (!hi || k.time < hi->time)) hi = &k;
    }
    if (!lo) return hi->color;
    if (!hi) return lo->color;
    float span = hi->time - lo->time;
    return span <= 0 ? lo->color : Color::Lerp(lo->color, hi->color, (t - lo->time) / span);
}

void ColorGradient::Reflect(Reflector& r) {
    r.List("keys", keys);
}

}  // namespace ww
