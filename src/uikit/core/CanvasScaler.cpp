/*
 * Derives a scale factor, either a fixed one or one from the screen size measured against a
 * reference size; unusable settings give 1.
 */
#include "uikit/CanvasScaler.h"

#include <cmath>

#include "engine/Reflect.h"

namespace ww {

void CanvasScaler::Reflect(Reflector& r) {
    r.Enum("scaleMode", scaleMode, {"ConstantPixelSize", "ScaleWithScreenSize"});
    r.Field("scaleFactor", scaleFactor);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::ComputeScale(int screenW, int screenH) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) return 1;
    float logW = std::log2(screenW / referenceResolution.x);
    float logH = std::log2(screenH / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 matched halfway give 1, where a
    // plain average would give 1.25.
    return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

}  // namespace ww
