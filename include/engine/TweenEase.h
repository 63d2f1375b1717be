// Easing curves for tweens: each maps a time fraction in [0, 1] to a progress fraction (0 at 0, 1 at 1;
// Back and Elastic overshoot in between).
#pragma once

#include <string_view>

namespace ww {

class Reflector;

// How far Back eases swing past their ends; the classic value overshoots by about 10 %.
constexpr float kBackOvershoot = 1.70158f;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Progress at time fraction t (clamped to [0, 1]). overshoot is used by the Back eases only.
float EaseValue(Ease ease, float t, float overshoot = kBackOvershoot);

// "InOutSine" and back; false for an unknown name.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

// A designer field holding an ease, written by name in prefabs.
void ReflectEase(Reflector& r, std::string_view name, Ease& ease);

}  // namespace ww
