// A value between a minimum and a maximum, shown by a fill rectangle and a handle; pressing or dragging
// along it sets the value.
#pragma once

#include "engine/Object.h"
#include "uikit/UITransform.h"
#include "uikit/UIControl.h"
#include "uikit/Signal.h"

namespace ww {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public UIControl, public DragHandler {
    WW_COMPONENT(Slider)
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Stretched from the start of its parent to the value.
    Handle<UITransform> fillRect;
    // Placed at the value along its parent.
    Handle<UITransform> handleRect;
    Signal<float> onValueChanged;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent&) override {}

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, t)); }
    // Rectangles follow the value (done on every change; public for code that moves them).
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void SetFromPointer(Vec2 screen);
};

}  // namespace ww
