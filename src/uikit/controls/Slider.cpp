/*
 * Keeps a value within a range and draws it by moving the anchors of a fill and a handle. Pointer
 * presses and drags become a position from 0 to 1 along the slider, reversed for two of the
 * directions, and from there a value. Set is where a change is clamped, shown and, if asked,
 * announced.
 */
#include "uikit/Slider.h"

#include <cmath>
#include "core/UILookup.h"

#include "engine/Reflect.h"

namespace ww {

void Slider::Reflect(Reflector& r) {
    UIControl::Reflect(r);
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("wholeNumbers", wholeNumbers);
    r.Field("value", value);
    r.Enum("direction", direction, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    r.Ref("fillRect", fillRect);
    r.Ref("handleRect", handleRect);
}

void Slider::OnEnable() {
    UIControl::OnEnable();
    // Corrects a loaded value without raising onValueChanged.
    value = Clamped(value);
    UpdateVisuals();
}

float Slider::Clamped(float v) const {
    // The limits may be given in either order. NaN and both infinities become the lower limit,
    // since clamp can't put NaN in range.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Equal limits would divide by zero. Swapped ones work: from 10 to 0, a value of 2 gives 0.8.
float Slider::NormalizedValue() const {
    if (NearlyEqual(minValue, maxValue)) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    // Still redraws, because the limits or direction may have changed around the same value.
    if (v == value) {
        UpdateVisuals();
        return;
    }
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // At t = 0.3, LeftToRight fills from 0 to 0.3 and RightToLeft from 0.7 to 1, with the handle
    // at 0.7.
    if (UITransform* fill = fillRect.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        if (reversed)
            setAxis(mn, 1 - t);
        else
            setAxis(mx, t);
        fill->anchorMin = mn;
        fill->anchorMax = mx;
        fill->SyncTransform();
    }
    if (UITransform* handle = handleRect.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        float at = reversed ? 1 - t : t;
        setAxis(mn, at);
        setAxis(mx, at);
        handle->anchorMin = mn;
        handle->anchorMax = mx;
        handle->SyncTransform();
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the parent of the handle, else of the fill, else the slider's own rect.
    UITransform* area = handleRect ? handleRect->ParentRect() : fillRect ? fillRect->ParentRect() : nullptr;
    if (!area) area = ui::Get<UITransform>(GetNode());
    if (!area) return;
    Vec2 local = area->LocalToScreen().Inverse().Apply(screen);
    Rect r = area->GetRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    // In a rect from -100 to 100, a local x of 50 gives 0.75, or 0.25 once reversed.
    float t = Clamp01(((vertical ? local.y - r.y : local.x - r.x)) / len);
    if (reversed) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEvent& e) {
    UIControl::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace ww
