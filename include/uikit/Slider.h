// A value between a minimum and a maximum, shown by a fill rectangle and a handle; pressing or dragging
// along it sets the value.
#pragma once

#include "engine/Object.h"
#include "uikit/RectTransform.h"
#include "uikit/Selectable.h"
#include "uikit/Signal.h"

namespace ww {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
    WW_COMPONENT(Slider)
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Stretched from the start of its parent to the value.
    Handle<RectTransform> fillRect;
    // Placed at the value along its parent.
    Handle<RectTransform> handleRect;
    Signal<float> onValueChanged;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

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
