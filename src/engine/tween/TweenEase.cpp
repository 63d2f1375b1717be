/*
 * Maps a fraction of time to a fraction of progress for each ease, and converts eases to and from
 * their names. EaseValue pins both ends to exactly 0 and 1, while the back and elastic curves
 * leave that range in between. The name table is indexed by enum value, and naming, parsing and
 * reflection all rely on that order.
 */
#include "engine/TweenEase.h"

#include <cmath>

#include "engine/Reflect.h"

namespace ww {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;

// Order matches the enum.
constexpr std::string_view kNames[] = {
    "Linear",       "InSine",    "OutSine",    "InOutSine",   "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",      "OutCubic",  "InOutCubic", "InQuart",     "OutQuart",  "InOutQuart", "InExpo",
    "OutExpo",      "InOutExpo", "InBack",     "OutBack",     "InOutBack", "InElastic",  "OutElastic",
    "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce",
};
constexpr int kEaseCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
// Catches a missing name but not two swapped ones.
static_assert(kEaseCount == static_cast<int>(Ease::InOutBounce) + 1, "every ease needs a name");

// Four parabolas that meet at height 1, at t = 1/d, 2/d and 2.5/d. This works because n equals d *
// d. The lowest points between the hits are 0.75, 0.9375 and 0.984375, each bounce being a quarter
// as deep as the one before.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow2(float x) {
    return std::exp2(x);
}

}  // namespace

float EaseValue(Ease ease, float t, float s) {
    if (!(t > 0)) return 0;  // also catches NaN
    // Needed for an exact finish: the OutExpo formula alone would stop at about 0.999.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPiF * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The first half is InQuad at half size and the second its mirror image: 0.25 gives
            // 0.125 and 0.75 gives 0.875. The other InOut eases are joined at 0.5 in the same way.
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InExpo:
            return Pow2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - Pow2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Pow2(20 * t - 10) / 2 : (2 - Pow2(-20 * t + 10)) / 2;
        case Ease::InBack:
            // Dips below 0 until t reaches s / (s + 1): with s = 1, t = 0.25 gives -0.03125. With
            // s = 0 it is plain InCubic.
            return (s + 1) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            // InBack mirrored, as u is negative: with s = 1, t = 0.75 gives 1.03125.
            return 1 + (s + 1) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would shrink the overshoot too, so s is
            // enlarged first.
            float c = s * 1.525f;
            if (t < 0.5f) return (2 * t) * (2 * t) * ((c + 1) * 2 * t - c) / 2;
            float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InElastic: {
            constexpr float c = 2 * kPiF / 3;
            // A sine with a period of 0.3 in t, growing with the power of two. The 10.75 shifts
            // its phase so that the curve reaches 1 at t = 1.
            return -Pow2(10 * t - 10) * std::sin((10 * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2 * kPiF / 3;
            return Pow2(-10 * t) * std::sin((10 * t - 0.75f) * c) + 1;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2 * kPiF / 4.5f;
            // At t = 0.5 the sine is -1 and the power is 1 in both formulas, so the halves meet at
            // 0.5.
            if (t < 0.5f) return -(Pow2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
            return Pow2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
        }
        case Ease::InBounce:
            // OutBounce run backwards and upside down, so the small bounces come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

std::string_view EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    // The range check keeps a bad cast from reading past the table.
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view("Linear");
}

// The match is exact, including case; on failure out keeps its value, so a caller can set a
// default beforehand.
bool ParseEase(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (kNames[i] == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

void ReflectEase(Reflector& r, std::string_view name, Ease& ease) {
    // The list is written out by hand, so a new ease stops the build here until it is added.
    static_assert(kEaseCount == 25, "list every ease below");
    r.Enum(name, ease, {kNames[0],  kNames[1],  kNames[2],  kNames[3],  kNames[4],  kNames[5],  kNames[6],
                        kNames[7],  kNames[8],  kNames[9],  kNames[10], kNames[11], kNames[12], kNames[13],
                        kNames[14], kNames[15], kNames[16], kNames[17], kNames[18], kNames[19], kNames[20],
                        kNames[21], kNames[22], kNames[23], kNames[24]});
}

}  // namespace ww
