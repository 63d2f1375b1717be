// Base of every visible UI element: colour, whether the pointer can hit it, and the geometry it adds.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace ww {

class UITransform;
class UIDrawList;
class UIStage;

class UIVisual : public Component {
public:
    Color color = Color::White();
    // Takes part in the pointer hit test (and so blocks what lies below).
    bool hitTestable = true;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    UITransform* GetUITransform() const;
    // Adds the element's shapes for its rectangle (local units, relative to the pivot).
    virtual void Populate(UIDrawList& out, UIStage& ui, const Rect& rect) = 0;
    // The size the element would like (a layout group or size fitter asks); negative for no preference.
    // width is the width it will be given, for text that wraps.
    virtual Vec2 PreferredSize(UIStage& ui, float width) {
        (void)ui;
        (void)width;
        return {-1, -1};
    }
    virtual bool HitLocal(Vec2 local, const Rect& rect) const { return rect.Contains(local); }

    // Tint of the control that owns this visual (pressed, disabled), multiplied with colour.
    void SetStateTint(Color c) { m_stateTint = c; }
    Color StateTint() const { return m_stateTint; }
    Color DrawColor() const { return color * m_stateTint; }

private:
    Color m_stateTint = Color::White();
};

}  // namespace ww
