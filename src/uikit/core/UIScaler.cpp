/*
 * Turns a screen size in pixels into one canvas scale, either a fixed factor or a blend of the
 * width and height ratios against a design size.
 */
#include "uikit/UIScaler.h"

#include <cmath>

#include "engine/Reflect.h"

namespace ww {

void UIScaler::Reflect(Reflector& r) {
    r.Enum("scaleMode", scaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    r.Field("scaleFactor", scaleFactor, 0.01f, 100.0f);
    r.Field("designSize", designSize, 1.0f, 100000.0f);
    r.Field("widthOrHeight", widthOrHeight);
}

float UIScaler::ComputeScale(int screenW, int screenH) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (designSize.x <= 0 || designSize.y <= 0 || screenW <= 0 || screenH <= 0) return 1;
    // Mixing the logarithms makes the blend geometric: ratios of 2 and 0.5 at an even mix give 1,
    // not 1.25.
    float logW = std::log2(screenW / designSize.x);
    float logH = std::log2(screenH / designSize.y);
    return std::exp2(Lerp(logW, logH, Clamp01(widthOrHeight)));
}

}  // namespace ww
